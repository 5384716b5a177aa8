// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The program's window with one drive, the directory given, starting a run as
// soon as it is shown: a DISK run, or with "depth" the queue-depth window's
// ALL at its smallest size, opened with the Depth button. The fault suite
// takes its display away while the run writes.

#include <QAbstractButton>
#include <QComboBox>
#include <QTimer>

#include <string_view>

#include "engine/storage/drives.h"
#include "ui/bench_app.h"
#include "ui/bench_dialog.h"
#include "ui/depth_dialog.h"

namespace {

void startDepthRun(velmora::BenchDialog& dialog)
{
    dialog.findChild<QAbstractButton*>(QStringLiteral("m_btnDepth"))->click();
    auto* depth = dialog.findChild<velmora::DepthDialog*>();
    depth->findChild<QComboBox*>(QStringLiteral("m_comboSize"))->setCurrentIndex(0);
    const velmora::TestTable tests = velmora::depthTests();
    depth->startRun(velmora::maskOf(tests.front(), tests));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) return 2;
    const bool depth = argc == 3 && std::string_view(argv[2]) == "depth";
    int qtArgc = 1;  // Qt sees the program's path only
    velmora::BenchApp app(qtArgc, argv);
    velmora::BenchDialogOptions options;
    velmora::DriveItem drive;
    drive.rootPath = argv[1];
    drive.mountPoint = argv[1];
    drive.kind = "Directory";
    options.drives = std::vector<velmora::DriveItem>{drive};
    return app.initInstance(std::move(options), [depth](velmora::BenchDialog& dialog) {
        QTimer::singleShot(0, &dialog, [&dialog, depth] {
            if (depth)
                startDepthRun(dialog);
            else
                dialog.startRun(velmora::kMaskDisk);
        });
    });
}
