// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The program's window with one drive, the directory given, starting a run as
// soon as it is shown: a DISK run, with "depth" the queue-depth window's ALL
// at its smallest size, opened with the Depth button, or with "sustained" a
// 16 GiB sustained write in its window, opened from the background menu. The
// fault suite takes its display away while the run writes.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTimer>

#include <string_view>

#include "engine/storage/drives.h"
#include "ui/bench_app.h"
#include "ui/bench_dialog.h"
#include "ui/depth_dialog.h"
#include "ui/sustained_dialog.h"

namespace {

void startDepthRun(velmora::BenchDialog& dialog)
{
    dialog.findChild<QAbstractButton*>(QStringLiteral("m_btnDepth"))->click();
    auto* depth = dialog.findChild<velmora::DepthDialog*>();
    depth->findChild<QComboBox*>(QStringLiteral("m_comboSize"))->setCurrentIndex(0);
    const velmora::TestTable tests = velmora::depthTests();
    depth->startRun(velmora::maskOf(tests.front(), tests));
}

void startSustainedRun(velmora::BenchDialog& dialog)
{
    const std::unique_ptr<QMenu> menu = dialog.createContextMenu();
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("Sustained write...")) action->trigger();
    }
    auto* window = dialog.findChild<velmora::SustainedDialog*>();
    auto* amount = window->findChild<QComboBox*>(QStringLiteral("m_comboAmount"));
    amount->setCurrentIndex(amount->findText(QStringLiteral("16 GiB")));
    window->onStart();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) return 2;
    const std::string_view mode = argc == 3 ? std::string_view(argv[2]) : std::string_view();
    int qtArgc = 1;  // Qt sees the program's path only
    velmora::BenchApp app(qtArgc, argv);
    velmora::BenchDialogOptions options;
    velmora::DriveItem drive;
    drive.rootPath = argv[1];
    drive.mountPoint = argv[1];
    drive.kind = "Directory";
    options.drives = std::vector<velmora::DriveItem>{drive};
    return app.initInstance(std::move(options), [mode](velmora::BenchDialog& dialog) {
        QTimer::singleShot(0, &dialog, [&dialog, mode] {
            if (mode == "depth") startDepthRun(dialog);
            else if (mode == "sustained") startSustainedRun(dialog);
            else dialog.startRun(velmora::kMaskDisk);
        });
    });
}
