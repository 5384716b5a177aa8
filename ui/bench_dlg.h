// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The main dialog: the score buttons that start runs and show their results,
// the three lists that carry a run's input, the units radios and the icon
// buttons; it hosts one run at a time on a worker thread.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QRadioButton>

#include "controls/ebutton.h"
#include "controls/menubutton.h"
#include "controls/tipwnd.h"
#include "engine/drives.h"
#include "engine/platform_file.h"
#include "engine/run.h"
#include "engine/sleep_inhibitor.h"
#include "output/qt_printing.h"
#include "ui/depth_dlg.h"
#include "ui/drive_list.h"
#include "ui/run_worker.h"

class QMenu;

namespace velmora {

// What the dialog measures with, and on which drives. The program leaves all
// defaults but the sleep lock, which CBenchApp gives; a test puts a temporary directory in the drive list and a clock
// of its own in place of the system's, answers the print dialog itself, or
// gives a test table of its own.
struct BenchDlgOptions {
    std::optional<std::vector<DriveItem>> drives;  // else the mounted file systems
    FileOps* files = nullptr;                      // else the system's
    TickSource* tick = nullptr;                    // else the system's
    uint32_t copySeconds = 10;
    PrintOptions print;
    TestTable tests = classicTests();
    StorageStack (*probeStack)(const std::string& directory) = nullptr;  // else the system's
    DepthDlgOptions depth;  // the queue-depth dialog's
    SleepInhibitor* sleepInhibitor = nullptr;  // none: the machine may sleep during a run
};

class CBenchDlg : public QDialog, public RunHost {
    Q_OBJECT

public:
    explicit CBenchDlg(BenchDlgOptions options = {});
    ~CBenchDlg() override;

    // RunHost, called by the worker: everything but GetValue (an atomic read)
    // is carried out on the window's thread while the worker waits.
    std::optional<std::string> SelectedDriveText() override;
    std::optional<uint32_t> SelectedTestSizeMb() override;
    std::optional<uint32_t> SelectedCopySizeBytes() override;
    bool UnitsOpsPerMin() override;
    void EnableControls(bool enable) override;
    int32_t GetValue(ScoreId id) override;
    void SetValue(ScoreId id, int32_t value) override;
    void SetPair(ScoreId id, int32_t kbPerSec, int32_t opsPerMin) override;
    ScorePair GetPair(ScoreId id) override;
    void TestStarting(const std::string& name, int number, int count) override;

    // Starts a run of the tests in mask unless one is going.
    void StartRun(uint32_t mask);
    bool IsBusy() const { return m_worker.busy(); }
    // Keeps the event loop running until the current run (if any) has ended.
    void WaitForRunToEnd();
    // An interrupt (Ctrl-C, SIGTERM): the running test stops at its next
    // transfer, the run removes its files, and the dialog ends.
    void StopAndClose();

    void OnUnitsClicked();
    void OnCopyReport();
    void OnPrintReport();
    void OnVersion();
    // Opens the queue-depth dialog over this one, on the selected drive.
    void OnDepth();

    // The background's context menu, with the queue-depth and about entries.
    std::unique_ptr<QMenu> CreateContextMenu();

    EButton& ScoreButton(ScoreId id);

    // Enter and Return end the dialog, also during a run (the end then waits
    // for the run); Escape and the close button are refused during a run.
    void done(int result) override;
    void reject() override;

signals:
    // A run has ended and its worker is joined.
    void runEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreateControls();
    void NameControls();
    void SetTabOrder();
    void OnInitDialog();
    void InitLists();
    void PlaceScoreButtons();
    void PlaceRightColumn();
    void PlaceIconButtons();
    void SizeAndCentreWindow();
    void CentreOnScreen();
    void ConnectCommands();
    void SetControlsEnabled(bool enable);
    // The drive, size and copy-size lists.
    std::array<QComboBox*, 3> Lists();
    void SetTitle(const QString& title);
    // Screen readers: names of the lists and radios, the score buttons' units.
    void LabelForScreenReaders();
    void ShowCopyUnit(bool opsPerMin);
    void ShowRunUnit(ScoreId id);

    void RunOnWorker(uint32_t mask);
    void FinishRun();
    std::string BuildCurrentReport();

    uint32_t m_selectionMask = 0;
    CTipWnd m_tip;
    // One per row of the test table, in its order; made before the lists so
    // that they come first among the dialog's children.
    std::vector<std::unique_ptr<EButton>> m_scoreButtons;
    DriveList m_comboDrive;
    QComboBox m_comboSize;
    QComboBox m_comboCopySize;
    QRadioButton m_radioOpsPerMin;
    QRadioButton m_radioKBPerSec;
    CMenuButton m_btnPrint;
    CMenuButton m_btnVersion;
    CMenuButton m_btnCopyText;
    CMenuButton m_btnDepth;

    BenchDlgOptions m_options;
    std::unique_ptr<CDepthDlg> m_depthDlg;  // made when first opened
    RunWorker m_worker;  // the run's thread, and its way into the window
    SystemFiles m_systemFiles;
    SystemTick m_systemTick;
    RunOutcome m_outcome;  // written by the worker, read once it is joined
    bool m_centredWithFrame = false;
    bool m_runCopyOpsPerMin = true;  // the copy unit the current run shows; window thread only
    QPointer<QWidget> m_focusBeforeRun;  // the window's focus when the run disabled the controls
};

}  // namespace velmora
