// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The capacity check's window: the amount list, the choice to unplug and
// replug the drive before reading back, Start (Stop during a run), the write
// and read-back curves over what was written, the map of the written space
// by class, the verdict in words with the figures, Copy, Save Image and
// Print. It hosts one run at a time on a worker thread and checks the drive
// the window that opened it has selected. With the choice, the files are
// kept after the write and a box waits until the drive is back, then reads
// them back.

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "controls/icon_button.h"
#include "engine/platform/tick_source.h"
#include "engine/storage/drives.h"
#include "engine/sustained/sustained_run.h"
#include "engine/verify/capacity_check.h"
#include "output/qt_printing.h"
#include "ui/history_dialog.h"
#include "ui/run_dialog.h"
#include "ui/space_map_view.h"
#include "ui/sustained_chart_view.h"

class QMessageBox;
class QPrinter;

namespace velmora {

// What the window checks with. The program leaves all defaults; a test gives
// a clock, an engine, a storage stack or small files of its own.
struct CapacityDialogOptions {
    FileOps* files = nullptr;    // else the system's
    TickSource* tick = nullptr;  // else the system's
    DepthEngineFactory* engineFactory = nullptr;
    StorageStack (*probeStack)(const std::string& directory) = nullptr;
    SleepInhibitor* sleepInhibitor = nullptr;
    uint32_t intervalMs = 1000;
    uint32_t redrawMs = 250;  // the chart and the map take what is new at most this often
    uint64_t fileBytes = kCheckFileBytes;
    HistoryDialogOptions history;  // the history window's, opened from here
    PrintOptions print;
};

class CapacityDialog : public RunDialog, public CapacityCheckHost {
    Q_OBJECT

public:
    explicit CapacityDialog(QWidget* parent, CapacityDialogOptions options = {});
    ~CapacityDialog() override;

    void setDrive(const DriveItem* drive);

    // CapacityCheckHost, called by the worker.
    void enableControls(bool enable) override;
    void testStarting(const std::string& name, int number, int count) override;
    // Queued for the chart and the map; the worker never waits for the window.
    void sampleTaken(const SustainedSample& sample, bool readBack) override;
    void spaceChecked(const SpaceMap& map) override;

    // Starts a check with what the list and the choice say, unless a run
    // goes on; during one, Start stops it. With the choice, kept files
    // already waiting on the drive are read back instead.
    void onStart();
    // The last run, once it has ended.
    const CapacityCheckOutcome& outcome() const { return m_outcome; }
    // What the chart and the map show: what has come so far during a run,
    // the run after it (a read-back of kept files after their write).
    const SustainedRunOutcome& timeline() const { return m_timeline; }
    const SpaceMapPicture& mapPicture() const { return m_map.picture(); }
    // The verdict and its lines, as Copy gives them and the history keeps them.
    std::string reportText() const;
    std::optional<QString> saveImage(const QString& path) const;
    // Prints the page on printer as Print does once a printer is chosen.
    bool printTo(QPrinter& printer);

protected:
    void paintEvent(QPaintEvent* event) override;
    void setControlsEnabled(bool enable) override;
    QString idleTitle() const override;
    void closeDependents() override;
    void resizeEvent(QResizeEvent* event) override;
    // The background's menu: the last run's card, the drive's information.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void createControls();
    void nameControls();
    void placeControls();
    void startRun(const CapacitySettings& settings);
    void takePending();
    void finishRun(CapacityCheckOutcome& outcome);
    void showOutcome();
    // The box that waits while the drive is unplugged and plugged in again.
    void askForReplug();
    static bool keptFilesWait(const std::string& driveRoot);
    void clearShown();
    // "Writing… 0.7 of 1.1 GB (62 %)", from what the worker handed over.
    QString progressText() const;
    SpaceMapPicture mapPictureOf(uint64_t totalBytes, uint64_t writtenBytes, SpaceMap map) const;
    void onCopy();
    void onSaveImage();
    void paintPage(QPainter& painter) const;
    void paintContent(QPainter& painter, const QRectF& area, bool dark) const;
    void onPrint();

    CapacityDialogOptions m_options;
    IconButton m_btnStart;
    IconButton m_btnCopyText;
    IconButton m_btnSaveImage;
    IconButton m_btnPrint;
    IconButton m_btnHistory;
    std::unique_ptr<HistoryDialog> m_historyDlg;  // made when first opened
    QLabel m_labelDrive;
    QComboBox m_comboAmount;
    QCheckBox m_checkReplug;
    SustainedChartView m_chart;
    SpaceMapView m_map;
    QLabel m_labelVerdict;
    QLabel m_labelReport;
    QTimer m_redraw;
    QPointer<QMessageBox> m_replugBox;

    // Taken by the worker, not yet shown.
    std::mutex m_pendingMutex;
    std::vector<std::pair<SustainedSample, bool>> m_pending;
    std::optional<SpaceMap> m_pendingMap;

    SustainedRunOutcome m_timeline;
    CapacityCheckOutcome m_outcome;
    CapacitySettings m_runSettings;  // of the run going on, or the last one
    bool m_askReplug = false;        // the run that ended kept its files for a read-back
    bool m_filesWait = false;        // set on the worker: kept files waited, nothing ran
    bool m_reading = false;          // the run's read-back has begun
    std::optional<DriveItem> m_drive;
    SystemFiles m_systemFiles;
    SystemTick m_systemTick;
};

// Makes the window in `window` when first asked, on `drive`, and opens it
// window-modal over `parent`.
void openCapacityWindow(std::unique_ptr<CapacityDialog>& window, QWidget* parent,
                        const CapacityDialogOptions& options, const DriveItem* drive);

}  // namespace velmora
