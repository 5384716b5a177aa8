// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The history window: the kept runs of a drive or of all, newest first, with
// their kind, time, host, storage, headline figures and cache verdicts; two
// or more picked side by side with their changes against the oldest; one
// figure over time as a chart; Delete (asked first) and Copy. The history is
// read and changed on a worker; the window shows each reading as it arrives.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QTreeWidget>

#include "controls/icon_button.h"
#include "engine/storage/drives.h"
#include "history/result_store.h"
#include "history/run_comparison.h"
#include "ui/dialog_tables.h"
#include "ui/history_chart_view.h"
#include "ui/history_reader.h"

namespace velmora {

// Where the window reads the history. The program gives the user's history
// file; a test a scratch one.
struct HistoryDialogOptions {
    std::string storePath;         // empty: no history to show (turned off, or no home)
    double thresholdPercent = 10;  // a change worse than this is a regression
};

class HistoryDialog : public QDialog {
    Q_OBJECT

public:
    HistoryDialog(QWidget* parent, HistoryDialogOptions options);
    ~HistoryDialog() override;

    // Lists the runs of this drive (nullptr: of all drives), read afresh.
    void setDrive(const DriveItem* drive);
    // Reads the history again, keeping the drive, the picked runs and the figure.
    void reload();
    // Whether a reading or a deletion asked for has yet to be shown.
    bool isReading() const { return m_reader.busy(); }
    // What Copy puts on the clipboard: the comparison of the picked runs, else the runs listed.
    QString shownText() const;
    // Asks, then deletes the picked runs.
    void onDelete();
    // Opens a window with the report the run current in the list gave, as
    // it was kept.
    void onReport();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The background's menu: the picked run's card.
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void nameControls();
    void placeControls();
    void connectCommands();
    void followDesktopPalette();
    void showReading(HistoryReading reading);
    void fillDriveList();
    void showRuns();
    void showStatus();
    std::vector<const KeptRun*> listedRuns() const;
    std::vector<const KeptRun*> pickedRuns() const;  // oldest first
    void showComparison();
    void fillComparisonTable();
    void fillFigureList();
    void showChart();
    void onCopy();
    void deleteRuns(const std::vector<int64_t>& ids);

    HistoryDialogOptions m_options;
    WindowColours m_colours;
    IconButton m_btnCopyText;
    IconButton m_btnDelete;
    IconButton m_btnReport;
    QLabel m_labelDrive;
    QComboBox m_comboDrive;  // "All drives", then each drive the history has runs of
    QTreeWidget m_listRuns;
    QLabel m_labelStatus;  // how many runs, an empty history, or why it cannot be read
    QLabel m_labelUnits;   // what the units are
    QLabel m_labelCompare;
    QTreeWidget m_tableCompare;
    QLabel m_labelMarks;
    QLabel m_labelFigure;
    QComboBox m_comboFigure;  // test and figure: what the chart shows
    HistoryChartView m_chart;
    std::vector<KeptRun> m_runs;         // every kept run, newest first
    std::vector<std::string> m_notices;  // the store's, from the last reading
    std::string m_drive;                 // the opener's drive root
    std::vector<ComparedRun> m_compared;
    std::optional<Comparison> m_comparison;  // of the picked runs, two or more
    HistoryReader m_reader;                  // last: no reading arrives once the window goes
};

// Makes the window in `window` when first asked and shows it beside
// `parent`, on the runs of `drive`, read afresh.
void openHistoryWindow(std::unique_ptr<HistoryDialog>& window, QWidget* parent,
                       const HistoryDialogOptions& options, const DriveItem* drive);

}  // namespace velmora
