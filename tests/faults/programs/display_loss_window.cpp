// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The program's window with one drive, the directory given, starting a DISK
// run as soon as it is shown: the fault suite takes its display away while
// the run writes.

#include <QTimer>

#include "engine/drives.h"
#include "ui/bench_app.h"
#include "ui/bench_dlg.h"

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    velmora::CBenchApp app(argv[0]);
    velmora::BenchDlgOptions options;
    velmora::DriveItem drive;
    drive.rootPath = argv[1];
    drive.mountPoint = argv[1];
    drive.kind = "Directory";
    options.drives = std::vector<velmora::DriveItem>{drive};
    return app.InitInstance(std::move(options), [](velmora::CBenchDlg& dialog) {
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.StartRun(velmora::kMaskDisk); });
    });
}
