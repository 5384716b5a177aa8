// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The program's window for the desktop tests, with one drive (the directory
// given) and the 1 MB work file. With "write" or "copy" it starts a run of
// those tests as soon as it is shown; otherwise a run starts as the user
// starts it. It tells on
// stdout where its ReadWrite button and drive list are, once it is shown,
// which control a button press goes to, when a run ends and where the hint
// window shows:
//
//   window: ReadWrite at X Y, drive list at X Y
//   window: pressed m_btnDisk
//   window: run ended
//   window: hint X Y W H popup|other in dialog X Y W H
//
// The points are the controls' centres on the window's surface, decoration
// included; the rectangles are Qt's, in its global coordinates.

#include <cstdio>

#include <QComboBox>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include "engine/storage/drives.h"
#include "ui/bench_app.h"
#include "ui/bench_dialog.h"

namespace {

void say(const QString& line)
{
    std::printf("window: %s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString rectText(const QRect& rect)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// Watches the hint window's showing.
class HintWatch : public QObject {
public:
    HintWatch(QWidget* hint, QWidget* dialog) : m_hint(hint), m_dialog(dialog)
    {
        hint->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Show) return false;
        // Wayland places only tooltips and popups next to their parent.
        const Qt::WindowType type = m_hint->windowType();
        const bool popup =
            (type == Qt::ToolTip || type == Qt::Popup) && m_hint->parentWidget() == m_dialog;
        say(QStringLiteral("hint %1 %2 in dialog %3")
                .arg(rectText(m_hint->geometry()),
                     popup ? QStringLiteral("popup") : QStringLiteral("other"),
                     rectText(m_dialog->geometry())));
        return false;
    }

private:
    QWidget* m_hint;
    QWidget* m_dialog;
};

// The centre of a control on the window's surface, the decoration's frame included.
QString surfacePoint(QWidget* control, QWidget* dialog)
{
    const QMargins frame = dialog->windowHandle()->frameMargins();
    const QPoint centre =
        control->mapTo(dialog, control->rect().center()) + QPoint(frame.left(), frame.top());
    return QStringLiteral("%1 %2").arg(centre.x()).arg(centre.y());
}

void sayPlaces(velmora::BenchDialog& dialog)
{
    say(QStringLiteral("ReadWrite at %1, drive list at %2")
            .arg(surfacePoint(dialog.findChild<QWidget*>(QStringLiteral("m_btnDisk")), &dialog),
                 surfacePoint(dialog.findChild<QWidget*>(QStringLiteral("m_comboDrive")),
                              &dialog)));
}

// Names the widget each button press goes to, for a failing test's message.
class PressWatch : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && receiver->isWidgetType())
            say(QStringLiteral("pressed ") + receiver->objectName());
        return false;
    }
};

velmora::BenchDialogOptions oneDrive(const char* path)
{
    velmora::BenchDialogOptions options;
    velmora::DriveItem drive;
    drive.rootPath = path;
    drive.mountPoint = path;
    drive.kind = "Directory";
    options.drives = std::vector<velmora::DriveItem>{drive};
    return options;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) return 2;
    const QByteArray tests = argc == 3 ? QByteArray(argv[2]) : QByteArray();
    const uint32_t mask = tests == "write"  ? velmora::kMaskWrite
                          : tests == "copy" ? velmora::kMaskCopy
                                            : 0;
    int qtArgc = 1;  // Qt sees the program's path only
    velmora::BenchApp app(qtArgc, argv);
    std::unique_ptr<HintWatch> hintWatch;
    PressWatch pressWatch;
    app.installEventFilter(&pressWatch);
    return app.initInstance(oneDrive(argv[1]), [&](velmora::BenchDialog& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("m_comboSize"))->setCurrentIndex(0);  // 1 MB
        QObject::connect(&dialog, &velmora::BenchDialog::runEnded,
                         [] { say(QStringLiteral("run ended")); });
        if (QWidget* hint = dialog.findChild<velmora::HintWindow*>())
            hintWatch = std::make_unique<HintWatch>(hint, &dialog);
        QTimer::singleShot(0, &dialog, [&dialog] { sayPlaces(dialog); });
        if (mask) QTimer::singleShot(0, &dialog, [&dialog, mask] { dialog.startRun(mask); });
    });
}
