// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The queue-depth dialog: a score button per depth test and direction under a
// band naming the test, ALL, the size and seconds lists, the units radios and
// the Copy button; it hosts one depth run at a time on a worker thread and
// measures on the drive the classic dialog has selected.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QRadioButton>

#include "controls/ebutton.h"
#include "controls/menubutton.h"
#include "controls/tipwnd.h"
#include "engine/depth_run.h"
#include "output/depth_report.h"
#include "ui/run_worker.h"

namespace velmora {

struct DepthUnitRow;

// What the dialog measures with. The program leaves all defaults; a test
// gives a clock, a short warm-up, an engine or a storage stack of its own.
struct DepthDlgOptions {
    TestTable tests = depthTests();
    FileOps* files = nullptr;  // else the system's
    TickSource* tick = nullptr;  // else the system's
    uint32_t warmupSeconds = 1;
    DepthEngineFactory* engineFactory = nullptr;  // else the engine the system allows
    StorageStack (*probeStack)(const std::string& directory) = nullptr;  // else the system's
    SleepInhibitor* sleepInhibitor = nullptr;  // none: the machine may sleep during a run
};

class CDepthDlg : public QDialog, public DepthRunHost {
    Q_OBJECT

public:
    explicit CDepthDlg(QWidget* parent, DepthDlgOptions options = {});
    ~CDepthDlg() override;

    // The drive item the runs use (the classic dialog's selection).
    void SetDrive(const std::string& driveItemText);

    // DepthRunHost, called by the worker: carried out on the window's thread
    // while the worker waits.
    std::optional<std::string> SelectedDriveText() override;
    std::optional<uint32_t> SelectedTestSizeMb() override;
    std::optional<uint32_t> SelectedSeconds() override;
    void EnableControls(bool enable) override;
    void TestStarting(const std::string& name, int number, int count) override;
    void TestFinished(const DepthTestRecord& record) override;

    // Starts a run of the tests in mask unless one is going.
    void StartRun(uint32_t mask);
    bool IsBusy() const { return m_worker.busy(); }
    void WaitForRunToEnd() { m_worker.waitForEnd(); }

    void OnUnitsClicked();
    void OnCopyReport();
    std::string BuildCurrentReport() const;

    EButton& ScoreButton(ScoreId id);
    // What the button's test measured last; none before.
    std::optional<DepthFigures> FiguresOf(ScoreId id) const;

    // Enter and Return end the dialog, also during a run: the run stops at its
    // next transfer and removes its files first. Escape and the close button
    // are refused during a run.
    void done(int result) override;
    void reject() override;

signals:
    // A run has ended and its worker is joined.
    void runEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // One score button with its table row and what it showed last.
    struct Score {
        const TestRow* row;
        std::unique_ptr<EButton> button;
        int band = -1;  // the band it is under (ALL: none)
        int slot = 0;   // its place under the band, from the left
        std::optional<DepthFigures> figures;
    };
    // A band naming a test over its buttons.
    struct Band {
        std::string_view test;
        std::unique_ptr<QLabel> label;
        int buttons = 0;
    };

    void CreateScores();
    void AddBand(const TestRow& row);
    void CreateControls();
    void NameControls();
    void SetTabOrder();
    void PlaceControls();
    int PlaceTests();
    int PlaceRightColumn(int topPx);
    void ConnectCommands();
    void LabelForScreenReaders();
    void AddHints();
    void SetControlsEnabled(bool enable);
    void ShowFigure(Score& score);
    const DepthUnitRow& CheckedUnit() const;
    Score* ScoreOf(ScoreId id);
    const Score* ScoreOf(ScoreId id) const;
    void FinishRun(const DepthRunOutcome& outcome);

    DepthDlgOptions m_options;
    CTipWnd m_tip;
    std::vector<Score> m_scores;  // the window's rows: ALL first, then its members in table order
    std::vector<Band> m_bands;
    CMenuButton m_btnCopyText;
    QLabel m_labelDrive;
    QComboBox m_comboSize;
    QComboBox m_comboSeconds;
    std::vector<std::unique_ptr<QRadioButton>> m_unitRadios;  // one per kDepthUnits row
    std::string m_driveItemText;
    DepthReportHeader m_lastRun;  // what the latest run that tested measured with
    std::string m_runDriveText;   // the drive and lists as the current run read them
    std::string m_runSizeText;
    std::string m_runSecondsText;
    SystemFiles m_systemFiles;
    SystemTick m_systemTick;
    DepthRunOutcome m_outcome;  // written by the worker, read once it is joined
    RunWorker m_worker;         // last: a run still going ends before the rest goes
};

}  // namespace velmora
