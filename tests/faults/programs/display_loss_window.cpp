// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The program's window with one drive, the directory given, starting a run as
// soon as it is shown: a DISK run, with "depth" the queue-depth window's ALL
// at its smallest size, opened with the Depth button, with "sustained" a
// 16 GiB sustained write in its window, or with "capacity" a capacity check
// of 16 GiB in its window, each opened from the background menu. The fault
// suite takes its display away while the run writes.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTimer>

#include <string_view>

#include "engine/storage/drives.h"
#include "ui/bench_app.h"
#include "ui/bench_dialog.h"
#include "ui/capacity_dialog.h"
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

// The window the background menu's entry opens, 16 GiB chosen in its list.
template <typename Window>
Window& openWith16GiB(velmora::BenchDialog& dialog, const QString& entry)
{
    const std::unique_ptr<QMenu> menu = dialog.createContextMenu();
    for (QAction* action : menu->actions()) {
        if (action->text() == entry) action->trigger();
    }
    Window* window = dialog.findChild<Window*>();
    auto* amount = static_cast<QWidget*>(window)->findChild<QComboBox*>("m_comboAmount");
    amount->setCurrentIndex(amount->findText(QStringLiteral("16 GiB")));
    return *window;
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
            else if (mode == "sustained")
                openWith16GiB<velmora::SustainedDialog>(dialog,
                                                        QStringLiteral("Sustained write..."))
                    .onStart();
            else if (mode == "capacity")
                openWith16GiB<velmora::CapacityDialog>(dialog, QStringLiteral("Capacity check..."))
                    .onStart();
            else dialog.startRun(velmora::kMaskDisk);
        });
    });
}
