// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The sustained write's window: the amount and time limit lists, Start (Stop
// during a run), the chart growing while the write goes on, the summary
// under it, Copy, Save Image and Print. It hosts one run at a time on a
// worker thread and measures on the drive the main window has selected.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QTimer>

#include "controls/icon_button.h"
#include "engine/platform/tick_source.h"
#include "engine/storage/drives.h"
#include "engine/sustained/sustained_run.h"
#include "output/qt_printing.h"
#include "ui/capacity_dialog.h"
#include "ui/history_dialog.h"
#include "ui/run_dialog.h"
#include "ui/run_progress.h"
#include "ui/sustained_chart_view.h"

class QPrinter;

namespace velmora {

// What the window measures with. The program leaves all defaults; a test
// gives a clock, an engine, a storage stack or a /sys tree of its own.
struct SustainedDialogOptions {
    FileOps* files = nullptr;    // else the system's
    TickSource* tick = nullptr;  // else the system's
    DepthEngineFactory* engineFactory = nullptr;
    StorageStack (*probeStack)(const std::string& directory) = nullptr;
    SleepInhibitor* sleepInhibitor = nullptr;
    SystemRoot sysRoot{};
    uint32_t intervalMs = 1000;
    uint32_t redrawMs = 250;  // the chart takes new samples at most this often
    HistoryDialogOptions
        history;  // the history window's, opened from here, the queue-depth and the main window
    PrintOptions print;
    CapacityDialogOptions capacity;  // the capacity check's window, opened from here and the main
                                     // window
};

class SustainedDialog : public RunDialog, public SustainedRunHost {
    Q_OBJECT

public:
    explicit SustainedDialog(QWidget* parent, SustainedDialogOptions options = {});
    ~SustainedDialog() override;

    void setDrive(const DriveItem* drive);

    // SustainedRunHost, called by the worker.
    void enableControls(bool enable) override;
    void testStarting(const std::string& name, int number, int count) override;
    void writeStarting(uint64_t targetBytes) override;
    // Queued for the chart; the worker never waits for the window.
    void sampleTaken(const SustainedSample& sample, bool readBack) override;

    // Starts a write with what the lists show, unless a run goes on; during
    // one, Start stops it.
    void onStart();
    // What the chart shows: the samples so far during a run, the run after it.
    const SustainedRunOutcome& timeline() const { return m_timeline; }
    std::string summaryText() const;
    std::optional<QString> saveImage(const QString& path) const;
    // Prints the page on printer as Print does once a printer is chosen.
    bool printTo(QPrinter& printer);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void setControlsEnabled(bool enable) override;
    QString idleTitle() const override;
    void closeDependents() override;
    // The background's menu: the last run's card, the drive's information.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void createControls();
    void placeControls();
    void takePendingSamples();
    void showProgress();
    void showDrive();
    void finishRun(SustainedRunOutcome& outcome);
    void onCopy();
    void onSaveImage();
    void paintPage(QPainter& painter) const;
    void onPrint();

    SustainedDialogOptions m_options;
    IconButton m_btnStart;
    IconButton m_btnCopyText;
    IconButton m_btnSaveImage;
    IconButton m_btnPrint;
    IconButton m_btnHistory;
    std::unique_ptr<HistoryDialog> m_historyDlg;    // made when first opened
    IconButton m_btnCapacity;                       // opens the capacity check's window
    std::unique_ptr<CapacityDialog> m_capacityDlg;  // made when first opened
    QLabel m_labelDrive;
    QComboBox m_comboAmount;
    QComboBox m_comboLimit;
    SustainedChartView m_chart;
    QLabel m_labelSummary;
    RunProgress m_progress;
    QLabel m_labelUnits;  // what the units are
    QTimer m_redraw;
    std::mutex m_pendingMutex;
    std::vector<std::pair<SustainedSample, bool>> m_pending;  // taken by the worker, not yet drawn
    SustainedRunOutcome m_timeline;
    std::atomic<uint64_t> m_targetBytes{0};  // of the write going on, set by the worker
    SustainedSettings m_runSettings;         // of the run going on, or the last one
    std::optional<DriveItem> m_drive;
    SystemFiles m_systemFiles;
    SystemTick m_systemTick;
};

// Makes the window in `window` when first asked, on `drive`, and shows it
// beside `parent`.
void openSustainedWindow(std::unique_ptr<SustainedDialog>& window, QWidget* parent,
                         const SustainedDialogOptions& options, const DriveItem* drive);

}  // namespace velmora
