// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/bench_app.h"

#include <signal.h>

#include "res/fonts.h"
#include "res/strings.h"
#include "ui/bench_dialog.h"
#include "ui/qt_dbus_inhibitor.h"
#include "ui/signal_watch.h"
#include "ui/ui_translation.h"

namespace velmora {

BenchApp::BenchApp(int& argc, char** argv) : QApplication(argc, argv)
{
    // A display server that goes away mid-run closes the window's socket; a write to it
    // must fail and let the run stop and remove its files, not kill the program where
    // it stands.
    signal(SIGPIPE, SIG_IGN);
}

int BenchApp::initInstance(BenchDialogOptions options,
                           const std::function<void(BenchDialog&)>& beforeShow)
{
    // The window's texts in the language the locale asks for, when there is a
    // translation; as written otherwise (C, POSIX, English, any other).
    UiTranslation translation;
    translation.install(UiTranslation::languagesFromEnvironment());
    setFont(gothicUiFont(9));
    setWindowIcon(loadAppIcon());
    setDesktopFileName(
        QStringLiteral("io.github.velmora.Velmora"));  // ties the window to its menu entry and icon
    QtDBusInhibitor sleepInhibitor;
    if (!options.sleepInhibitor) options.sleepInhibitor = &sleepInhibitor;
    if (!options.depth.sleepInhibitor) options.depth.sleepInhibitor = options.sleepInhibitor;
    if (!options.depth.sustained.sleepInhibitor)
        options.depth.sustained.sleepInhibitor = options.sleepInhibitor;
    CapacityDialogOptions& capacity = options.depth.sustained.capacity;
    if (!capacity.sleepInhibitor) capacity.sleepInhibitor = options.sleepInhibitor;
    for (HistoryDialogOptions* history : {&options.depth.sustained.history, &capacity.history})
        if (history->storePath.empty() && !historyDisabled())
            history->storePath = defaultHistoryPath();
    BenchDialog dialog(std::move(options));
    SignalWatch interrupts;
    connect(&interrupts, &SignalWatch::received, &dialog, &BenchDialog::stopAndClose);
    if (beforeShow) beforeShow(dialog);
    dialog.exec();
    // Interrupted: the run's files are gone by now; end as the signal would.
    return interrupts.firstSignal() ? 128 + interrupts.firstSignal() : 0;
}

}  // namespace velmora
