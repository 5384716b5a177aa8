// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The VELMORA window exactly as the program starts it, with the window
// benchmark's probe attached (VELMORA_BENCH_PROBE, VELMORA_BENCH_PROBE_DRIVE).

#include <memory>

#include "bench/window_probe.h"
#include "ui/bench_app.h"

int main(int, char** argv)
{
    int qtArgc = 1;  // Qt sees the program's path only
    velmora::BenchApp app(qtArgc, argv);
    velmora::BenchDialogOptions options;
    options.drives = velmora::BenchProbe::drives();
    std::unique_ptr<velmora::BenchProbe> probe;
    return app.initInstance(std::move(options), [&probe](velmora::BenchDialog& dialog) {
        probe = std::make_unique<velmora::BenchProbe>(dialog, [&dialog] {
            dialog.startRun(velmora::kMaskDisk);
        });
        QObject::connect(&dialog, &velmora::BenchDialog::runEnded, probe.get(),
                         &velmora::BenchProbe::runEnded);
    });
}
