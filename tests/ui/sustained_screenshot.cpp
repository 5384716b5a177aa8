// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Runs a real sustained write on DIRECTORY in the window and draws the
// window after it into a PNG, for looking at by eye:
//   QT_QPA_PLATFORM=offscreen sustained_screenshot /var/tmp docs/sustained-light.png light 4
//   QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 sustained_screenshot /var/tmp out.png dark 4
// The last argument is the amount in GiB, one of the window's list.

#include <QApplication>
#include <QComboBox>
#include <QThread>

#include <cstdio>

#include "tests/ui/screenshot_look.h"
#include "ui/sustained_dialog.h"

using namespace velmora;

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: sustained_screenshot DIRECTORY OUT.png light|dark GIB\n");
        return 2;
    }
    QApplication app(argc, argv);
    test::applyScreenshotLook(argv[3]);
    DriveItem drive;
    drive.rootPath = drive.mountPoint = argv[1];
    drive.kind = "Hard Disk";
    SustainedDialog window(nullptr);
    window.setDrive(&drive);
    auto* amount = window.findChild<QComboBox*>(QStringLiteral("m_comboAmount"));
    amount->setCurrentIndex(amount->findText(QString::fromLatin1(argv[4]) +
                                             QStringLiteral(" GiB")));
    window.show();
    window.onStart();
    while (window.isBusy()) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    window.waitForRunToEnd();
    QApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
