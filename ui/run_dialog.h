// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A window that runs tests: one run at a time on a worker thread, its hint
// window, the run's title while a test goes on, keeping the run in the
// history on the worker, the box after a run, and the rules for Enter, Escape
// and closing while a run goes on.

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>
#include <QPointer>

#include "controls/hint_window.h"
#include "engine/run/run_frame.h"
#include "engine/storage/drive_health.h"
#include "ui/dialog_tables.h"
#include "ui/run_result_box.h"
#include "ui/run_worker.h"
#include "ui/window_history.h"

class QContextMenuEvent;
class QKeyEvent;
class QMenu;

namespace velmora {

class RunDialog : public QDialog {
    Q_OBJECT

public:
    ~RunDialog() override;

    bool isBusy() const { return m_worker.busy(); }
    // Whether a run may start here: none goes on in this window nor in any
    // other (one run at a time, so that each figure is the drive's alone). A
    // run in another window is named in a box saying why nothing started.
    bool mayStartRun();
    // Keeps the event loop running until the current run (if any) has ended.
    void waitForRunToEnd() { m_worker.waitForEnd(); }

    // Enter and Return end the dialog, also during a run: the window goes at
    // once, what it opened goes with it, and the dialog ends once the run
    // (stopped at its next transfer, or let finish, as the dialog was made)
    // has removed its files. Escape and the close button are refused during
    // a run.
    void done(int result) override;
    void reject() override;

signals:
    // A run has ended, is kept in the history, and its worker is joined.
    void runEnded();

protected:
    // What closing the dialog, or its going, does to a run going on.
    enum class RunOnClose { LetFinish, Stop };

    RunDialog(QWidget* parent, Qt::WindowFlags flags, RunOnClose onClose);

    // The colours the window draws with, light or dark as the desktop's
    // palette is; the window's palette follows them, for its children too.
    const WindowColours& colours() const { return m_colours; }
    // Gives the icon buttons their face and the radios their circles' colours;
    // called once the controls exist.
    void colourIconButtons();

    // The one rule for the worker's lifetime: every dialog that runs tests
    // calls this first in its destructor, so a run still going ends (as
    // RunOnClose says) while everything it reaches is still there.
    void endRunBeforeDestruction();

    // Runs `run` on the worker unless a run goes on. Once the worker is
    // joined, on the window's thread: the idle title comes back, `finished`
    // gets the outcome (and may add notices to it, and ask for the run to be
    // kept); the run is kept on the worker; then runEnded() is emitted and the
    // box tells what the run's end has to tell.
    template <typename Outcome>
    void startOnWorker(std::function<Outcome()> run, std::function<void(Outcome&)> finished);
    // In `run`, on the worker: the frame's setting of the window's run, with
    // what the window measures through and the drives' health, read through
    // the system's readers made on the worker for this run alone.
    RunSetting frameSetting(FileOps& files, TickSource& tick,
                            StorageStack (*probeStack)(const std::string& directory),
                            SleepInhibitor* sleepInhibitor) const;
    // From `finished`: keeps the run (if it is one to keep) in the history at
    // storePath with the report the window gives of it, on the worker; what
    // could not be kept goes into the run's box.
    void keepRunInHistory(const std::string& storePath, const RunEnd& end, const RunJsonParts& json,
                          const std::string& report);

    // "Save Card..." (the last run's result card) and "Drive information..."
    // (the drives under `driveRoot` now, read on the worker, through
    // `probeStack` where given) into a window's menu.
    void addCardAndDriveEntries(QMenu& menu, const std::string& driveRoot,
                                StorageStack (*probeStack)(const std::string& directory));
    // "Drive information..." alone, as the Tools menu has it.
    void addDriveEntry(QMenu& menu, const std::string& driveRoot,
                       StorageStack (*probeStack)(const std::string& directory));
    // A window's background menu of those two alone, where `event` asks for one.
    void showCardAndDriveMenu(QContextMenuEvent* event, const std::string& driveRoot,
                              StorageStack (*probeStack)(const std::string& directory));

    // For the run's host, called on the worker and carried out on the
    // window's thread while the worker waits.
    void enableControlsFromRun(bool enable);
    void showTestStarting(const std::string& name, int number, int count);
    GuiCallQueue& windowCalls() { return m_worker.calls(); }
    const std::atomic<bool>* cancelFlag() const { return m_worker.cancelFlag(); }
    // Asks the run to stop at its next transfer; true when that was asked already.
    bool stopRun() { return m_worker.stop(); }

    // The test buttons and lists a run disables.
    virtual void setControlsEnabled(bool enable) = 0;
    // The title without a run.
    virtual QString idleTitle() const = 0;
    // What goes with this window when it ends (a dialog it opened).
    virtual void closeDependents() {}

    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Names each widget by its member, for tests and screen-reader tools.
    static void setObjectNames(std::initializer_list<std::pair<QWidget*, const char*>> names);
    // Tab goes through the widgets in this order.
    static void chainTabOrder(const std::vector<QWidget*>& order);

    HintWindow m_tip;

private:
    void endRun();
    // On the worker: `run` with the drives' health readers of its own.
    void runReadingDrives(const std::function<void()>& run);
    // Keeps the run asked for by `finished`, then tells of its end.
    void keepThenTell(const std::shared_ptr<RunEnd>& end);
    void tellRunEnded(const RunEnd& end);
    void saveCard();
    void showDriveInformation(const std::string& driveRoot,
                              StorageStack (*probeStack)(const std::string& directory));

    RunWorker m_worker;
    const RunOnClose m_onClose;
    WindowColours m_colours;
    void followDesktopPalette();

    QPointer<QWidget> m_focusBeforeRun;  // the window's focus when a run disabled the controls
    bool m_controlsEnabled = true;       // false from a run's disabling them to its enabling them
    std::optional<WindowRunToKeep> m_toKeep;        // asked by the ended run's `finished`
    DriveHealthSource* m_runDriveHealth = nullptr;  // the worker's, while its run goes on
    std::string m_lastRunJson;  // of the last run that tested, for its card; "" before one
    QPointer<QDialog> m_drivePanel;
};

template <typename Outcome>
void RunDialog::startOnWorker(std::function<Outcome()> run, std::function<void(Outcome&)> finished)
{
    auto outcome = std::make_shared<Outcome>();
    m_worker.start([this, outcome, run] { runReadingDrives([&] { *outcome = run(); }); },
                   [this, outcome, finished] {
                       setWindowTitle(idleTitle());
                       finished(*outcome);
                       keepThenTell(outcome);
                   });
}

}  // namespace velmora
