// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Runs a real capacity check on DIRECTORY in the window and draws the window
// after it into a PNG, for looking at by eye:
//   QT_QPA_PLATFORM=offscreen capacity_screenshot /mnt/stick docs/capacity-light.png light all
//   QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 capacity_screenshot /mnt/stick out.png dark 1
// The fourth argument is the amount in GiB, one of the window's list, or
// "all" for all the free space; a fifth, a language to draw it in (de, ja). A fake drive to check: the fault suite's slowfs
// with --lie wrap=SIZE over an ext4 image (tests/faults/slowfs).

#include <QApplication>
#include <QComboBox>
#include <QThread>

#include <cstdio>

#include "tests/ui/screenshot_look.h"
#include "ui/capacity_dialog.h"
#include "ui/ui_translation.h"

using namespace velmora;

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6) {
        std::fprintf(
            stderr, "usage: capacity_screenshot DIRECTORY OUT.png light|dark GIB|all [LANGUAGE]\n");
        return 2;
    }
    QApplication app(argc, argv);
    UiTranslation translation;
    if (argc == 6) translation.install({QString::fromLocal8Bit(argv[5])});
    test::applyScreenshotLook(argv[3]);
    DriveItem drive;
    drive.rootPath = drive.mountPoint = argv[1];
    drive.kind = "Removable Disk";
    CapacityDialogOptions options;
    options.intervalMs = 200;
    CapacityDialog window(nullptr, options);
    window.setDrive(&drive);
    if (QByteArray(argv[4]) != "all") {
        auto* amount = window.findChild<QComboBox*>(QStringLiteral("m_comboAmount"));
        amount->setCurrentIndex(amount->findText(QString::fromLatin1(argv[4]) +
                                                 QStringLiteral(" GiB")));
    }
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
