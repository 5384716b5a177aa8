// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/sustained_dialog.h"

#include <functional>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>

#include "engine/platform/byte_units.h"
#include "engine/platform/printable_text.h"
#include "kinds/sustained/sustained_json.h"
#include "kinds/sustained/sustained_kind.h"
#include "output/qt_clipboard.h"
#include "output/qt_sustained_chart.h"
#include "output/sustained_summary.h"
#include "res/fonts.h"
#include "res/icons.h"
#include "ui/dialog_tables.h"
#include "ui/drive_list.h"
#include "ui/size_list.h"
#include "ui/window_history.h"
#include "ui/window_keys.h"

namespace velmora {

namespace {

// Runs one long write on the chosen drive and shows it live as a chart, a progress bar and a
// summary. onStart reads the lists into m_runSettings and starts the write on a worker thread,
// from which sampleTaken queues samples under m_pendingMutex and writeStarting stores the target
// in an atomic. On the window's thread the m_redraw timer calls takePendingSamples, which moves
// the queue into m_timeline and redraws. At the end finishRun replaces m_timeline with the whole
// outcome, which the summary, Copy, Save Image and Print then read.
constexpr int kMarginPx = 10;
// The chart's size on paper and in a picture; in the window it takes what
// the window's size leaves, at least the least.
constexpr int kChartWidthPx = 700;
constexpr int kChartHeightPx = 320;
constexpr int kLeastChartHeightPx = 150;
constexpr int kSummaryHeightPx = 150;
constexpr int kProgressHeightPx = 20;
constexpr int kUnitsHeightPx = 16;

QString dialogTitle()
{
    // A free function has no tr() of its own, so the class's translation context is spelled out to
    // keep this text with the dialog's others.
    return QCoreApplication::translate("velmora::SustainedDialog", "%1 - Sustained write")
        .arg(QString::fromLatin1(kProgramTitle));
}

}  // namespace

SustainedDialog::SustainedDialog(QWidget* parent, SustainedDialogOptions options)
    : RunDialog(parent, kOwnWindowFlags, RunOnClose::Stop),
      m_options(std::move(options)),
      m_btnStart(this),
      m_btnCopyText(this),
      m_btnSaveImage(this),
      m_btnPrint(this),
      m_btnHistory(this),
      m_btnCapacity(this),
      m_labelDrive(this),
      m_comboAmount(this),
      m_comboLimit(this),
      m_chart(this),
      m_labelSummary(this),
      m_progress(this),
      m_labelUnits(this)
{
    // The buttons must have their captions and sizes before placeControls lays them out by their
    // widths.
    createControls();
    placeControls();
    colourIconButtons();
    // The chart keeps this address. onStart and finishRun therefore assign into m_timeline in
    // place, and a call to update() is enough to show the new content.
    m_chart.setTimeline(&m_timeline);
    m_chart.setDark(colours().dark);
    // Only the interval is set here; the timer runs from onStart to finishRun.
    m_redraw.setInterval(static_cast<int>(m_options.redrawMs));
    connect(&m_redraw, &QTimer::timeout, this, &SustainedDialog::takePendingSamples);
    connect(&m_btnStart, &QAbstractButton::clicked, this, &SustainedDialog::onStart);
    connect(&m_btnCopyText, &QAbstractButton::clicked, this, &SustainedDialog::onCopy);
    connect(&m_btnSaveImage, &QAbstractButton::clicked, this, &SustainedDialog::onSaveImage);
    connect(&m_btnPrint, &QAbstractButton::clicked, this, &SustainedDialog::onPrint);
    connect(&m_btnHistory, &QAbstractButton::clicked, this, [this] {
        openHistoryWindow(m_historyDlg, this, m_options.history, m_drive ? &*m_drive : nullptr);
    });
    addWindowKeys(
        *this, [this] { onCopy(); },
        QStringLiteral("docs/windows-and-runner.md#the-sustained-write"));
    connect(&m_btnCapacity, &QAbstractButton::clicked, this, [this] {
        if (isBusy()) return;  // one run at a time on the drive
        openCapacityWindow(m_capacityDlg, this, m_options.capacity, m_drive ? &*m_drive : nullptr);
    });
    m_btnStart.setFocus();
}

SustainedDialog::~SustainedDialog()
{
    // The worker calls back into this object and uses its members, which are already destroyed
    // when the base class's destructor runs, so the run has to end here.
    endRunBeforeDestruction();
}

void SustainedDialog::createControls()
{
    setWindowTitle(dialogTitle());
    setWindowIcon(loadAppIcon());
    setFont(gothicUiFont(9));
    m_btnStart.setCaptionIcon(tr("Start"), style()->standardIcon(QStyle::SP_MediaPlay).pixmap(16));
    m_btnCopyText.setCaptionIcon(tr("Copy"), loadResourceIcon(kIconCopy, 16));
    m_btnCopyText.setAccessibleName(tr("Copy summary"));
    m_btnSaveImage.setCaptionIcon(tr("Save Image"),
                                  style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16));
    m_btnPrint.setCaptionIcon(tr("Print"), loadResourceIcon(kIconPrint, 16));
    m_btnHistory.setCaptionIcon(
        tr("History"), style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16));
    m_btnHistory.setAccessibleName(tr("History of runs"));
    m_btnCapacity.setCaptionIcon(tr("Capacity check"),
                                 style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(16));
    m_btnCapacity.setAccessibleName(tr("Capacity check: is this drive what it says?"));
    // Sized once the captions and icons are set, since the size hint depends on them;
    // placeControls only moves the buttons.
    for (IconButton* button :
         {&m_btnStart, &m_btnCopyText, &m_btnSaveImage, &m_btnPrint, &m_btnHistory, &m_btnCapacity})
        button->resize(button->sizeHint().width() + 16, button->sizeHint().height());
    const SustainedWindowSettings lists = sustainedWindowSettings();
    fillSettingList(m_comboAmount, lists.amount);
    // Must follow fillSettingList, which clears the list. Only the shown text changes: the item
    // keeps its value, which onStart reads.
    m_comboAmount.setItemText(0, tr("Half the free space"));
    fillSettingList(m_comboLimit, lists.limit);
    m_comboAmount.setAccessibleName(tr("Amount to write"));
    m_comboLimit.setAccessibleName(tr("Time limit"));
    m_chart.setAccessibleName(tr("Chart: MB/s over GiB written"));
    QFont summaryFont = gothicFixedFont();  // the summary's columns line up; it has Japanese glyphs
    summaryFont.setPointSize(9);
    m_labelSummary.setFont(summaryFont);
    m_labelSummary.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_labelSummary.setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_labelSummary.setText(tr("Choose the amount and the time limit, then Start."));
    m_labelUnits.setText(tr("MB/s: 10^6 bytes per second; GiB: 2^30 bytes."));
    setObjectNames({
        {&m_btnStart, "m_btnStart"},
        {&m_btnCopyText, "m_btnCopyText"},
        {&m_btnSaveImage, "m_btnSaveImage"},
        {&m_btnPrint, "m_btnPrint"},
        {&m_btnHistory, "m_btnHistory"},
        {&m_btnCapacity, "m_btnCapacity"},
        {&m_labelDrive, "m_labelDrive"},
        {&m_comboAmount, "m_comboAmount"},
        {&m_comboLimit, "m_comboLimit"},
        {&m_chart, "m_chart"},
        {&m_labelSummary, "m_labelSummary"},
        {&m_progress, "m_progress"},
        {&m_labelUnits, "m_labelUnits"},
    });
    chainTabOrder({&m_comboAmount, &m_comboLimit, &m_btnStart, &m_btnCopyText, &m_btnSaveImage,
                   &m_btnPrint, &m_btnCapacity, &m_btnHistory});
}

// The icon buttons and the drive along the top, the lists under them with
// the capacity check and History at their right, the chart (taking what the
// window's height leaves), the progress, the units and the summary.
void SustainedDialog::placeControls()
{
    int x = 0;
    for (IconButton* button : {&m_btnStart, &m_btnCopyText, &m_btnSaveImage, &m_btnPrint}) {
        button->move(x, 0);
        x += button->width();
    }
    const int width = this->width();
    m_labelDrive.setGeometry(x + 4, 0, width - x - 4 - kMarginPx, m_btnStart.height());
    const int listsY = m_btnStart.height() + 8;
    m_comboAmount.setGeometry(kMarginPx, listsY, 160, kListHeightPx);
    m_comboLimit.setGeometry(kMarginPx + 170, listsY, 110, kListHeightPx);
    m_btnHistory.move(width - kMarginPx - m_btnHistory.width(), listsY);
    m_btnCapacity.move(m_btnHistory.x() - m_btnCapacity.width(), listsY);
    const int chartY = listsY + kListHeightPx + 8;
    const int innerPx = width - 2 * kMarginPx;
    // 8 + 20 + 4 + 16 + 4 + 150 + 10 = 212 px for all that lies below the chart. The steps of y
    // further down use the same gaps, so a change to one needs the other.
    const int under = 8 + kProgressHeightPx + 4 + kUnitsHeightPx + 4 + kSummaryHeightPx + kMarginPx;
    const int chartPx = std::max(height() - chartY - under, kLeastChartHeightPx);
    m_chart.setGeometry(kMarginPx, chartY, innerPx, chartPx);
    int y = chartY + chartPx + 8;
    m_progress.setGeometry(kMarginPx, y, innerPx, kProgressHeightPx);
    y += kProgressHeightPx + 4;
    m_labelUnits.setGeometry(kMarginPx, y, innerPx, kUnitsHeightPx);
    y += kUnitsHeightPx + 4;
    m_labelSummary.setGeometry(kMarginPx, y, innerPx, kSummaryHeightPx);
    // The label's width has just changed, and with it how much of the drive's path fits.
    showDrive();
    // True only on the first call, from the constructor. The minimum set here keeps later calls,
    // which come from resizeEvent, from forcing the window back to its first size.
    if (minimumWidth() == 0) {
        // The second width keeps the lists clear of the buttons at their right: the time limit
        // ends at 10 + 170 + 110 = 290, and at this minimum the capacity button starts at 310.
        setMinimumSize(std::max(x + 160,
                                300 + m_btnCapacity.width() + m_btnHistory.width() + 2 * kMarginPx),
                       chartY + kLeastChartHeightPx + under);
        resize(kMarginPx + kChartWidthPx + kMarginPx, chartY + kChartHeightPx + under);
    }
}

void SustainedDialog::resizeEvent(QResizeEvent* event)
{
    RunDialog::resizeEvent(event);
    placeControls();
}

void SustainedDialog::setDrive(const DriveItem* drive)
{
    // Keeps a copy, so the caller's item need not outlive the call; null clears the drive, and
    // Start then does nothing.
    m_drive = drive ? std::optional<DriveItem>(*drive) : std::nullopt;
    showDrive();
}

// "Drive: /media/ann/My…/USB (Removable)": a path too long for the room
// loses its middle, and the hint names it whole.
void SustainedDialog::showDrive()
{
    const QString whole = m_drive ? driveItemText(*m_drive) : QString();
    const QString label = tr("Drive: %1");
    // The room is what the label has left after its fixed words, measured with an empty path, less
    // 4 px.
    const int room = m_labelDrive.width() -
                     m_labelDrive.fontMetrics().horizontalAdvance(label.arg(QString())) - 4;
    m_labelDrive.setText(label.arg(m_labelDrive.fontMetrics().elidedText(whole, Qt::ElideMiddle,
                                                                         room)));
    m_tip.addTool(&m_labelDrive, whole, hintTextColor(), -1, -1);
    m_labelDrive.setAccessibleDescription(whole);
}

void SustainedDialog::onStart()
{
    // The same button stops a run. This only asks for the stop; the controls and the summary
    // change when the run has ended and finishRun is called.
    if (isBusy()) {
        stopRun();
        return;
    }
    if (!m_drive || !mayStartRun()) return;
    RunRequest request;
    request.driveRoot = m_drive->rootPath;
    // Starts from the defaults so that nothing of the last run's settings remains; the amount
    // keeps its default when the chosen value is 0 or nothing is selected.
    m_runSettings = SustainedSettings{};
    // Widened before the multiplication, since 4 GiB, 4,294,967,296 bytes, no longer fits in 32
    // bits.
    if (const uint32_t gib = selectedValue(m_comboAmount).value_or(0))
        m_runSettings.amountBytes = uint64_t{gib} * kGiB;
    // The 600 seconds apply only when no item is selected.
    m_runSettings.maxSeconds = selectedValue(m_comboLimit).value_or(600);
    m_runSettings.intervalMs = m_options.intervalMs;
    // Empties the last run's samples, since takePendingSamples appends to whatever is there.
    m_timeline = SustainedRunOutcome{};
    m_chart.update();
    m_labelSummary.setText(tr("Writing…"));
    // The run counts as a single test as long as its time limit, so 600 s gives 600,000 ms.
    m_progress.beginTests(1, int64_t{1000} * m_runSettings.maxSeconds);
    // 0 stands for a target not yet known: until writeStarting stores one, showProgress goes by
    // time alone.
    m_targetBytes.store(0);
    m_redraw.start();
    // The request is copied into the work, but m_runSettings is read through this on the worker's
    // thread, so it must not change until the run has ended.
    startOnWorker<SustainedRunOutcome>(
        [this, request] {
            // Files and clock given in the options take the place of the dialog's own. They are
            // used by reference on the worker, so they must outlive the run.
            FileOps& files = m_options.files ? *m_options.files : m_systemFiles;
            TickSource& tick = m_options.tick ? *m_options.tick : m_systemTick;
            SustainedRunEnvironment env{
                frameSetting(files, tick, m_options.probeStack, m_options.sleepInhibitor)};
            env.engineFactory = m_options.engineFactory;
            env.sysRoot = m_options.sysRoot;
            return runSustainedWrite(*this, request, m_runSettings, env);
        },
        [this](SustainedRunOutcome& outcome) { finishRun(outcome); });
}

void SustainedDialog::enableControls(bool enable)
{
    enableControlsFromRun(enable);
}

void SustainedDialog::testStarting(const std::string& name, int number, int count)
{
    showTestStarting(name, number, count);
}

void SustainedDialog::sampleTaken(const SustainedSample& sample, bool readBack)
{
    // Only queues the sample: m_timeline and the widgets belong to the window's thread, which
    // fetches it at the next tick of m_redraw.
    const std::lock_guard lock(m_pendingMutex);
    m_pending.emplace_back(sample, readBack);
}

// On the window's thread, a few times a second: the samples the worker took
// since, drawn.
void SustainedDialog::takePendingSamples()
{
    std::vector<std::pair<SustainedSample, bool>> taken;
    {
        const std::lock_guard lock(m_pendingMutex);
        // Swapping empties the queue in one short step, so the worker does not wait on the lock
        // while the samples are sorted and drawn.
        taken.swap(m_pending);
    }
    if (taken.empty()) return;
    // Samples of the reading back go into a list of their own, so they do not move the progress,
    // which follows the last written sample.
    for (const auto& [sample, readBack] : taken)
        (readBack ? m_timeline.readSamples : m_timeline.samples).push_back(sample);
    m_chart.update();
    showProgress();
}

void SustainedDialog::writeStarting(uint64_t targetBytes)
{
    // Atomic because it is stored during the run on the worker and loaded by showProgress on the
    // window's thread.
    m_targetBytes.store(targetBytes);
}

// The share of the amount written or of the time limit passed, whichever is
// further; the time left from the amount left at the latest speed, within
// the limit.
void SustainedDialog::showProgress()
{
    if (m_timeline.samples.empty()) return;
    const SustainedSample& last = m_timeline.samples.back();
    const double limitMs = 1000.0 * m_runSettings.maxSeconds;
    const double byTime = static_cast<double>(last.endMs) / limitMs;
    double share = byTime;
    // Below zero once a sample ends past the limit; durationText shows that as 0 s.
    std::optional<int64_t> leftMs = static_cast<int64_t>(limitMs - static_cast<double>(last.endMs));
    // With a limit of 600 s, 150 s passed and 40 of 100 GB written, the shares are 0.25 and 0.4,
    // so the bar shows 40 %. At 200 MB/s the other 60 GB take 300 s, less than the 450 s the limit
    // leaves, so about 5 min are shown.
    if (const uint64_t targetBytes = m_targetBytes.load()) {
        const double target = static_cast<double>(targetBytes);
        const double byAmount = static_cast<double>(last.bytesWritten) / target;
        share = std::max(share, byAmount);
        // 1 MB/s is 1,000 bytes per millisecond, hence the 1e3. At a speed of 0 there is nothing
        // to divide by, and the time up to the limit stays.
        if (last.mbPerSec > 0)
            leftMs =
                std::min(*leftMs,
                         static_cast<int64_t>((target - static_cast<double>(last.bytesWritten)) /
                                              (last.mbPerSec * 1e3)));
    }
    m_progress.showShare(tr("Writing"), share, leftMs);
}

void SustainedDialog::finishRun(SustainedRunOutcome& outcome)
{
    // Stopped before the outcome is taken over, so no later tick adds samples to a timeline that
    // is already whole.
    m_redraw.stop();
    {
        const std::lock_guard lock(m_pendingMutex);
        // onStart does not empty the queue, so samples left here would turn up in the next run's
        // timeline.
        m_pending.clear();
    }
    // Must come before the calls of summaryText below, which reads m_timeline and not outcome.
    m_timeline = outcome;
    m_chart.update();
    // The bar fills only for a run that was not cancelled, had no errors and wrote at least one
    // sample.
    m_progress.endRun(!outcome.cancelled && !outcome.hasErrors() && !outcome.samples.empty());
    m_labelSummary.setText(outcome.samples.empty() ? tr("Nothing was written.")
                                                   : QString::fromStdString(summaryText()));
    // A cancelled or failed run is handed to the history too, as long as it has samples.
    if (!outcome.samples.empty())
        keepRunInHistory(m_options.history.storePath, outcome,
                         SustainedJson(m_runSettings, outcome), summaryText());
}

std::string SustainedDialog::summaryText() const
{
    return m_timeline.samples.empty() ? std::string() : sustainedSummaryText(m_timeline);
}

// The lists and Start's meaning follow the run; Copy, Save Image and Print
// wait for its end.
void SustainedDialog::setControlsEnabled(bool enable)
{
    // History is left out of this list and stays usable during a run.
    for (QWidget* control :
         std::initializer_list<QWidget*>{&m_comboAmount, &m_comboLimit, &m_btnCopyText,
                                         &m_btnSaveImage, &m_btnPrint, &m_btnCapacity})
        control->setEnabled(enable);
    // Start is not disabled either, since during a run it is the way to stop it: onStart tells the
    // two meanings apart by isBusy.
    m_btnStart.setCaptionIcon(
        enable ? tr("Start") : tr("Stop"),
        style()->standardIcon(enable ? QStyle::SP_MediaPlay : QStyle::SP_BrowserStop).pixmap(16));
    m_btnStart.update();  // at once, also with the pointer resting on it
    // The chart holds its own copy of the dark flag, so it is set again from the colours now in
    // force.
    m_chart.setDark(colours().dark);
}

QString SustainedDialog::idleTitle() const
{
    return dialogTitle();
}

// The capacity check's window goes with this one, stopping its run; the history's too.
void SustainedDialog::closeDependents()
{
    // Both windows are made on first use, so either pointer may still be null.
    if (m_historyDlg) m_historyDlg->done(QDialog::Rejected);
    if (m_capacityDlg) m_capacityDlg->done(QDialog::Rejected);
}

void SustainedDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), colours().background);
}

std::optional<QString> SustainedDialog::saveImage(const QString& path) const
{
    // Laid out at 700 by 320 whatever the window's size, so equal runs give equal pictures. The
    // result is an error text, or none when the picture was saved.
    return saveSustainedChart(QFile::encodeName(path).toStdString(), m_timeline,
                              QSize(kChartWidthPx, kChartHeightPx), 2, false);
}

void SustainedDialog::onCopy()
{
    if (!m_timeline.samples.empty()) placeReportOnClipboard(summaryText());
}

void SustainedDialog::onSaveImage()
{
    if (m_timeline.samples.empty()) return;
    auto* dialog = new QFileDialog(this, tr("Save Image"),
                                   QDir::home().filePath(QStringLiteral("velmora-sustained.png")),
                                   tr("Pictures (*.png *.svg)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("saveImageDialog"));
    // open() returns at once, so the saving happens here when a file is chosen, with m_timeline as
    // it is at that moment.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        if (const std::optional<QString> error = saveImage(path))
            QMessageBox::warning(this, dialogTitle(),
                                 tr("Cannot save the picture to %1: %2").arg(path, *error));
    });
    dialog->open();
}

// The chart over the top of the page, the summary under it, in the window's
// sizes scaled to the page's width.
void SustainedDialog::paintPage(QPainter& painter) const
{
    const QRectF page = painter.viewport();
    // On a page 7,200 pixels wide the scale is 7200 / 720 = 10: the chart becomes 7,000 pixels
    // wide with a margin of 100 at each side.
    const qreal scale = page.width() / (kChartWidthPx + 2.0 * kMarginPx);
    painter.scale(scale, scale);
    // Paper gets the light colours even when the window is dark.
    paintSustainedChart(painter, QRectF(kMarginPx, kMarginPx, kChartWidthPx, kChartHeightPx),
                        m_timeline, chartColours(false));
    QFont summaryFont = gothicFixedFont();
    summaryFont.setPixelSize(12);  // the window's 9 pt at 96 dpi, in the page's scaled pixels
    painter.setFont(summaryFont);
    painter.setPen(Qt::black);
    // The summary starts at 2 * 10 + 320 = 340. The page's height is divided by the scale because
    // the painter multiplies it again.
    painter.drawText(QRectF(kMarginPx, kMarginPx * 2 + kChartHeightPx, kChartWidthPx,
                            page.height() / scale),
                     Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(summaryText()));
}

bool SustainedDialog::printTo(QPrinter& printer)
{
    // Uses the same paintPage as onPrint, so both ways give the same page.
    return printPageOn(printer, std::bind_front(&SustainedDialog::paintPage, this), this,
                       m_options.print);
}

void SustainedDialog::onPrint()
{
    if (m_timeline.samples.empty()) return;
    printWithDialog(this, std::bind_front(&SustainedDialog::paintPage, this), m_options.print);
}

void openSustainedWindow(std::unique_ptr<SustainedDialog>& window, QWidget* parent,
                         const SustainedDialogOptions& options, const DriveItem* drive)
{
    // The options count only when the window is first made; later calls reuse it with those it
    // has.
    if (!window) window = std::make_unique<SustainedDialog>(parent, options);
    // During a run the window keeps its drive, so the label goes on naming the one being written.
    if (!window->isBusy()) window->setDrive(drive);
    showOwnWindow(*window);
}

void SustainedDialog::contextMenuEvent(QContextMenuEvent* event)
{
    showCardAndDriveMenu(event, m_drive ? m_drive->rootPath : std::string(), m_options.probeStack);
}

}  // namespace velmora
