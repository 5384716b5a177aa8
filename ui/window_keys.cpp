// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/window_keys.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

#include "ui/help_window.h"

namespace velmora {

// Sets up a window's shortcuts and brings the window to the front. Each shortcut is a child of the
// window, so it goes when the window does. An empty `copy` ends the setup after the help key.
void addWindowKeys(QWidget& window, const std::function<void()>& copy, const QString& helpPage)
{
    QObject::connect(new QShortcut(QKeySequence::HelpContents, &window), &QShortcut::activated,
                     &window, [&window, helpPage] { openHelp(&window, helpPage); });
    if (!copy) return;
    QObject::connect(new QShortcut(QKeySequence::Copy, &window), &QShortcut::activated, &window,
                     copy);
    QObject::connect(new QShortcut(QKeySequence::Close, &window), &QShortcut::activated, &window,
                     &QWidget::close);
}

void showOwnWindow(QWidget& window)
{
    // The property outlives hiding, so a reopened window keeps the size it was left with.
    if (!window.isVisible() && !window.property("velmoraShown").toBool()) {
        window.setProperty("velmoraShown", true);
        const QScreen* screen =
            window.screen() ? window.screen() : QGuiApplication::primaryScreen();
        if (screen) {
            // Within the screen's room, frame and panels included: 1366 x 768 at
            // 100 %, 1920 x 1080 at 200 % (960 x 540).
            const QSize room = screen->availableGeometry().size() - QSize(16, 48);
            // The minimum is applied last and wins over the room: 960 x 540 available leaves 944 x
            // 492, but a minimum height of 500 gives 500.
            window.resize(window.size().boundedTo(room).expandedTo(window.minimumSize()));
        }
    }
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace velmora
