// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The queue-depth dialog: the tests of the chosen preset, each a band naming
// it over its Read and Write buttons, a Mix row below them, ALL, the lists
// (size, seconds, runs per test, preset, mix), the units radios and Copy, Save
// and Stop; it hosts one depth run at a time on a worker thread and measures
// on the drive the classic dialog has selected.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "controls/icon_button.h"
#include "controls/score_button.h"
#include "engine/depth/depth_run.h"
#include "engine/platform/tick_source.h"
#include "engine/storage/drives.h"
#include "kinds/depth/depth_json.h"
#include "output/depth_report.h"
#include "ui/depth_chart_view.h"
#include "ui/drive_list.h"
#include "ui/rounds_dialog.h"
#include "ui/run_dialog.h"
#include "ui/run_progress.h"
#include "ui/sustained_dialog.h"

namespace velmora {

struct DepthUnitRow;

// What the dialog measures with. The program leaves all defaults; a test
// gives a clock, a short warm-up, an engine or a storage stack of its own.
struct DepthDialogOptions {
    TestTable tests = depthTests();
    FileOps* files = nullptr;    // else the system's
    TickSource* tick = nullptr;  // else the system's
    uint32_t warmupSeconds = 1;
    DepthEngineFactory* engineFactory = nullptr;  // else the engine the system allows
    StorageStack (*probeStack)(const std::string& directory) = nullptr;  // else the system's
    SleepInhibitor* sleepInhibitor = nullptr;  // none: the machine may sleep during a run
    SustainedDialogOptions
        sustained;  // the sustained write's window, opened from here and the main window
};

// A figure as the seven-segment cells show it: three significant digits,
// the value with `decimals` of them after the point (0.16 MB/s: 160 and 3;
// 11.92: 119 and 1; 3512.4: 3512 and 0), within int32.
struct ShownFigure {
    int32_t value;
    int decimals;
};
ShownFigure shownFigure(double figure);

class DepthDialog : public RunDialog, public DepthRunHost {
    Q_OBJECT

public:
    explicit DepthDialog(QWidget* parent, DepthDialogOptions options = {});
    ~DepthDialog() override;

    // The drives the list offers (the main window's) and the one selected
    // (nullptr: none).
    void setDrives(const std::vector<DriveItem>& drives, const DriveItem* current);
    // That drive alone.
    void setDrive(const DriveItem* drive);
    // The drive the next run uses; nullptr: none.
    const DriveItem* currentDrive() const { return m_comboDrive.currentDrive(); }

    // DepthRunHost, called by the worker: carried out on the window's thread
    // while the worker waits.
    void enableControls(bool enable) override;
    void testStarting(const std::string& name, int number, int count) override;
    void testFinished(const DepthTestRecord& record) override;

    // Starts a run of the tests in mask, with the drive and what the lists
    // show now, unless one is going.
    void startRun(uint32_t mask);

    void onUnitsClicked();
    void showBandUnits();
    void onCopyReport();
    void onSaveReport();
    std::string buildCurrentReport() const;

    ScoreButton& scoreButton(ScoreId id);
    // What the button's test measured last; none before.
    std::optional<DepthFigures> figuresOf(ScoreId id) const;
    // The steady-state rounds of the latest run in rounds; nullptr before one.
    RoundsDialog* roundsWindow() const { return m_roundsDlg.get(); }
    // Writes the report into `path` whole, or leaves what was there; the
    // system's reason when it cannot. A name ending in .json gets the latest
    // run's JSON (as the runner writes it), one in .csv a line per test of
    // it, any other the text report.
    std::optional<QString> saveReport(const QString& path) const;
    // The results' chart, as Save Image writes it (PNG, or SVG for .svg).
    std::optional<QString> saveImage(const QString& path) const;
    std::string csvText() const;
    // What the chart shows: the latest run's tests.
    std::vector<DepthChartRow> chartRows() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void setControlsEnabled(bool enable) override;
    QString idleTitle() const override;
    void closeDependents() override;
    // The background's menu: the last run's card, the drive's information.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // One score button with its table row and what it showed last.
    struct Score {
        const TestRow* row;
        std::unique_ptr<ScoreButton> button;
        int band = -1;  // the band of its test (ALL: none)
        std::optional<DepthFigures> figures{};
        std::vector<DepthFigures> runs{};  // each run's figures, of which `figures` are the medians
        std::optional<SteadyState> steady{};  // in rounds: what the rule found of them
        CacheJudgement cache{};               // of those figures
        unsigned run = 0;                     // the run that measured them (1, 2, ...)
    };
    // A band naming a test over its Read and Write buttons.
    struct Band {
        std::string_view test;
        const DepthSpec* spec;  // of its table rows
        std::unique_ptr<QLabel> label;
        uint32_t groups = 0;  // of its rows: the presets that show it
    };

    void createScores();
    void addBand(const TestRow& row);
    void createControls();
    void nameControls();
    void setTabOrder();
    void placeControls();
    // The icon row and the drive list along the top, the progress, the
    // units line and the chart under the tests, in the window's width and
    // height.
    void placeAroundTests();
    void onSaveImage();
    void showChart();
    void markRunning(const std::string& name);
    int placeTests();
    int placeRightColumn(int topPx);
    void onPresetChosen();
    bool bandShown(int band) const;
    std::vector<size_t> bandsInShownOrder() const;
    // The shown rows' mask: what ALL runs.
    uint32_t shownMask() const;
    void showMixBand();
    std::vector<QLabel*> bandLabels();  // the tests' and the Mix row's
    QString runsSpread(const Score& score) const;
    // The tests measured more than once, "RND4K Q1T1 Read: 1,812 MB/s, 95 % ...".
    QStringList intervalLines() const;
    void showRounds();
    void connectCommands();
    void labelForScreenReaders();
    void addHints();
    void showFigure(Score& score);
    const DepthUnitRow& checkedUnit() const;
    Score* scoreOf(ScoreId id);
    const Score* scoreOf(ScoreId id) const;
    RunRequest takeRequest() const;
    DepthSettings takeSettings(uint32_t mask) const;
    void finishRun(DepthRunOutcome& outcome);

    DepthDialogOptions m_options;
    std::vector<Score> m_scores;  // the window's rows: ALL first, then its members in table order
    std::vector<Band> m_bands;
    IconButton m_btnCopyText;
    IconButton m_btnSave;                             // the report into a text file
    IconButton m_btnSaveImage;                        // the results' chart into a picture
    IconButton m_btnStop;                             // during a run: stop it at the next transfer
    IconButton m_btnSustained;                        // opens the sustained write's window
    std::unique_ptr<SustainedDialog> m_sustainedDlg;  // made when first opened
    IconButton m_btnHistory;
    std::unique_ptr<HistoryDialog> m_historyDlg;  // made when first opened
    std::unique_ptr<RoundsDialog> m_roundsDlg;    // made after the first run in rounds
    QLabel m_labelDrive;
    DriveList m_comboDrive;  // the main window's drives, and other folders
    QLabel m_bandMix;        // over the Mix row: "Mix R70/W30 (MB/s)"
    QComboBox m_comboSize;
    QComboBox m_comboSeconds;
    QComboBox m_comboRuns;                                    // runs per test, 1 to 9
    QComboBox m_comboPreset;                                  // the tests shown: Default, NVMe
    QComboBox m_comboMix;                                     // the Mix tests' share of reads
    std::vector<std::unique_ptr<QRadioButton>> m_unitRadios;  // one per kDepthUnits row
    RunProgress m_progress;
    QLabel m_labelUnits;  // what the units are
    DepthChartView m_chart;
    int m_testsBottomPx = 0;        // under the tests and the lists
    std::string m_lastJson;         // of the latest run that tested
    DepthReportHeader m_lastRun;    // what the latest run that tested measured with
    DepthReportHeader m_runHeader;  // the request of the run going on, as the report names it
    DepthSettings m_runSettings;    // and as the run, its JSON and its key take it
    unsigned m_runNumber = 0;       // of the run going on, or the last one
    unsigned m_reportedRun = 0;  // the latest run that tested: the report holds its figures alone
    SystemFiles m_systemFiles;
    SystemTick m_systemTick;
};

}  // namespace velmora
