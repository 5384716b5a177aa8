// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Runs ALL of the queue-depth window for real on DIRECTORY at 1MB for 1s and
// draws the window after it into a PNG, for docs/:
//   QT_QPA_PLATFORM=offscreen depth_screenshot /var/tmp docs/depth-window.png

#include <QApplication>
#include <QComboBox>
#include <QThread>

#include <cstdio>

#include "res/fonts.h"
#include "ui/depth_dialog.h"

using namespace velmora;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: depth_screenshot DIRECTORY OUT.png\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setFont(gothicUiFont(9));
    DriveItem drive;
    drive.rootPath = drive.mountPoint = argv[1];
    drive.kind = "Hard Disk";
    DepthDialog window(nullptr);
    window.setDrive(&drive);
    window.findChild<QComboBox*>(QStringLiteral("m_comboSize"))->setCurrentIndex(0);
    window.findChild<QComboBox*>(QStringLiteral("m_comboSeconds"))->setCurrentIndex(0);
    window.show();
    window.scoreButton(kScoreDepthAll).click();
    while (window.isBusy()) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    window.waitForRunToEnd();
    for (QWidget* box : QApplication::topLevelWidgets())
        if (box != &window && box->isVisible())
            box->close();  // a result box, if the run had one to say
    QApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
