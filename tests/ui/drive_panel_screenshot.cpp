// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Reads the drive under DIRECTORY as the Drive information window does and
// draws that window into a PNG, for looking at by eye:
//   QT_QPA_PLATFORM=offscreen drive_panel_screenshot / docs/drive-panel-light.png light
//   QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 drive_panel_screenshot / out.png dark

#include <nlohmann/json.hpp>

#include <QApplication>

#include <cstdio>

#include "cli/health/system_drive_health.h"
#include "history/run_card.h"
#include "tests/ui/screenshot_look.h"
#include "ui/drive_panel.h"

using namespace velmora;

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: drive_panel_screenshot DIRECTORY OUT.png light|dark\n");
        return 2;
    }
    QApplication app(argc, argv);
    test::applyScreenshotLook(argv[3]);
    SystemDriveHealth health;
    const Json facts = driveFactsNow(argv[1], nullptr, &health);
    DrivePanel panel(nullptr, QString::fromLocal8Bit(argv[1]), driveFactsOf(facts));
    panel.show();
    QApplication::processEvents();
    return panel.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
