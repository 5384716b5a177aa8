// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The main dialog: the score buttons that start runs and show their results,
// the three lists that carry a run's input, the units radios and the icon
// buttons; it hosts one run at a time on a worker thread.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QPointer>
#include <QRadioButton>

#include "controls/icon_button.h"
#include "controls/score_button.h"
#include "engine/classic/classic_run.h"
#include "engine/platform/platform_file.h"
#include "engine/platform/sleep_inhibitor.h"
#include "engine/platform/tick_source.h"
#include "engine/storage/drives.h"
#include "output/qt_printing.h"
#include "ui/depth_dialog.h"
#include "ui/drive_list.h"
#include "ui/run_dialog.h"

class QMenu;

namespace velmora {

// What the dialog measures with, and on which drives. The program leaves all
// defaults but the sleep lock, which BenchApp gives; a test puts a temporary directory in the drive list and a clock
// of its own in place of the system's, answers the print dialog itself, or
// gives a test table of its own.
struct BenchDialogOptions {
    std::optional<std::vector<DriveItem>> drives;  // else the mounted file systems
    FileOps* files = nullptr;                      // else the system's
    TickSource* tick = nullptr;                    // else the system's
    uint32_t copySeconds = 10;
    PrintOptions print;
    TestTable tests = classicTests();
    StorageStack (*probeStack)(const std::string& directory) = nullptr;  // else the system's
    DepthDialogOptions depth;                                            // the queue-depth dialog's
    SleepInhibitor* sleepInhibitor = nullptr;  // none: the machine may sleep during a run
};

class BenchDialog : public RunDialog, public RunHost {
    Q_OBJECT

public:
    explicit BenchDialog(BenchDialogOptions options = {});
    ~BenchDialog() override;

    // RunHost, called by the worker: everything but getValue (an atomic read)
    // is carried out on the window's thread while the worker waits.
    bool unitsOpsPerMin() override;
    void enableControls(bool enable) override;
    int32_t getValue(ScoreId id) override;
    void setValue(ScoreId id, int32_t value) override;
    void setPair(ScoreId id, int32_t kbPerSec, int32_t opsPerMin) override;
    ScorePair getPair(ScoreId id) override;
    void testStarting(const std::string& name, int number, int count) override;

    // Starts a run of the tests in mask, with what the lists show now, unless
    // one is going.
    void startRun(uint32_t mask);
    // What a press of a button with this mask takes from the lists.
    RunRequest takeRequest() const;
    ClassicSettings takeSettings(uint32_t mask) const;
    // An interrupt (Ctrl-C, SIGTERM): the running test stops at its next
    // transfer, the run removes its files, and the dialog ends.
    void stopAndClose();

    void onUnitsClicked();
    void onCopyReport();
    void onPrintReport();
    void onVersion();
    // Opens the queue-depth window beside this one, on the selected drive.
    void onDepth();
    // Opens the sustained write's window beside this one, on the selected drive.
    void onSustained();
    // Opens the capacity check's window beside this one, on the selected drive.
    void onCapacity();
    // Opens the history window beside this one, on the selected drive's runs.
    void onHistory();
    // Opens the help at its first page.
    void onHelp();

    // The background's context menu: the other windows, the history, runs per
    // test, the card and the drive's information.
    std::unique_ptr<QMenu> createContextMenu();
    // The Tools button's menu: the other windows and the help.
    std::unique_ptr<QMenu> createToolsMenu();
    // How often a press measures each test, as the menu's Runs per test chose.
    const RepeatPlan& repeatPlan() const { return m_repeatPlan; }
    void setRepeatPlan(const RepeatPlan& plan) { m_repeatPlan = plan; }

    ScoreButton& scoreButton(ScoreId id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The Menu key on any control opens the background menu, also on the
    // lists, which would take the event for themselves.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setControlsEnabled(bool enable) override;
    QString idleTitle() const override;
    void closeDependents() override;

private:
    void createControls();
    void nameControls();
    void setTabOrder();
    void onInitDialog();
    void initLists();
    void placeScoreButtons();
    void placeRightColumn();
    void placeIconButtons();
    void sizeAndCentreWindow();
    void centreOnScreen();
    void connectCommands();
    // The entries of both menus that open the other windows.
    void addWindowEntries(QMenu& menu);
    void onTools();
    // The drive, size and copy-size lists.
    std::array<QComboBox*, 3> lists();
    // Screen readers: names of the lists and radios, the score buttons' units.
    void labelForScreenReaders();
    void widenColumnForDrives();
    void describeSelectedDrive();
    void showCopyUnit(bool opsPerMin);
    void showRunUnit(ScoreId id);
    // Each repeated test's button: its interval in its hint and for screen
    // readers; the lines "Write: 1,812 KB/s, 95 % ..." for the box.
    QStringList showIntervals();
    void addRunsMenu(QMenu& menu);

    std::string buildCurrentReport();
    // Keeps a run that has ended in the history, with its report.
    void keepRun(RunOutcome& outcome);
    // The tests of a run starting lose their marks; those of a run ended
    // take their verdicts.
    void clearVerdicts(uint32_t mask);
    void takeVerdicts(const RunOutcome& outcome);
    void showHint(ScoreId id);

    ClassicSettings m_runSettings;  // of the run going on, or the last one
    // The cache verdict of each figure shown, from the run that measured it.
    std::map<ScoreId, CacheJudgement> m_verdicts;
    RepeatPlan m_repeatPlan;  // the Runs per test the menu chose
    // Each test's record as its latest run left it: its runs, for the
    // interval after the report and on its button.
    std::map<ScoreId, TestRecord> m_lastRecords;
    // Each figure's interval as its hint gives it; empty for one of a single run.
    std::map<ScoreId, QString> m_intervalHints;
    // One per row of the test table, in its order; made before the lists so
    // that they come first among the dialog's children.
    std::vector<std::unique_ptr<ScoreButton>> m_scoreButtons;
    DriveList m_comboDrive;
    QComboBox m_comboSize;
    QComboBox m_comboCopySize;
    QRadioButton m_radioOpsPerMin;
    QRadioButton m_radioKBPerSec;
    IconButton m_btnPrint;
    IconButton m_btnVersion;
    IconButton m_btnCopyText;
    IconButton m_btnDepth;
    IconButton m_btnTools;  // a menu of the other windows and the help

    BenchDialogOptions m_options;
    std::unique_ptr<DepthDialog> m_depthDlg;          // made when first opened
    std::unique_ptr<SustainedDialog> m_sustainedDlg;  // made when first opened
    std::unique_ptr<CapacityDialog> m_capacityDlg;    // made when first opened
    std::unique_ptr<HistoryDialog> m_historyDlg;      // made when first opened
    SystemFiles m_systemFiles;
    SystemTick m_systemTick;
    bool m_centredWithFrame = false;
    bool m_runCopyOpsPerMin = true;  // the copy unit the current run shows; window thread only
};

}  // namespace velmora
