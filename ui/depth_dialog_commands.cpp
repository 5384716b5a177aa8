// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The queue-depth dialog's commands: the test buttons, enabling the controls
// around a run, the units switch, the report, and the rules for accepting
// and cancelling; what it tells screen readers.

#include <cmath>
#include <limits>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>

#include "engine/platform/printable_text.h"
#include "engine/platform/saved_file.h"
#include "output/qt_chart_file.h"
#include "output/qt_clipboard.h"
#include "res/strings.h"
#include "ui/depth_dialog.h"
#include "ui/depth_dialog_tables.h"
#include "ui/from_std.h"
#include "ui/interval_hint.h"
#include "ui/screen_reader_label.h"
#include "ui/verdict_texts.h"
#include "ui/window_keys.h"

namespace velmora {

ShownFigure shownFigure(double figure)
{
    if (!(figure > 0)) return {0, 0};
    const double limit = std::numeric_limits<int32_t>::max();
    if (figure >= limit) return {std::numeric_limits<int32_t>::max(), 0};
    int decimals = std::clamp(2 - static_cast<int>(std::floor(std::log10(figure))), 0, 3);
    auto scaled = [&] { return std::lround(figure * std::pow(10.0, decimals)); };
    // 99.96 rounds to 100.0: one digit fewer keeps three.
    if (decimals > 0 && scaled() >= 1000) --decimals;
    return {static_cast<int32_t>(scaled()), decimals};
}

void DepthDialog::connectCommands()
{
    for (const Score& score : m_scores) {
        const bool all = isComposite(*score.row);
        const uint32_t mask = score.row->maskBit;
        // ALL: every test the preset shows, Mix row included.
        connect(score.button.get(), &QAbstractButton::clicked, this,
                [this, all, mask] { startRun(all ? shownMask() : mask); });
    }
    connect(&m_comboPreset, &QComboBox::currentIndexChanged, this, &DepthDialog::onPresetChosen);
    connect(&m_comboMix, &QComboBox::currentIndexChanged, this, &DepthDialog::showMixBand);
    for (const auto& radio : m_unitRadios) {
        connect(radio.get(), &QAbstractButton::clicked, this, &DepthDialog::onUnitsClicked);
    }
    connect(&m_btnCopyText, &QAbstractButton::clicked, this, &DepthDialog::onCopyReport);
    connect(&m_btnSave, &QAbstractButton::clicked, this, &DepthDialog::onSaveReport);
    // The test going on ends at its next transfer; the run removes its files
    // and the tests that finished keep their figures.
    connect(&m_btnStop, &QAbstractButton::clicked, this, [this] { stopRun(); });
    connect(&m_btnSustained, &QAbstractButton::clicked, this, [this] {
        if (isBusy()) return;  // one run at a time on the drive
        openSustainedWindow(m_sustainedDlg, this, m_options.sustained, currentDrive());
    });
    connect(&m_btnHistory, &QAbstractButton::clicked, this, [this] {
        openHistoryWindow(m_historyDlg, this, m_options.sustained.history, currentDrive());
    });
    connect(&m_btnSaveImage, &QAbstractButton::clicked, this, &DepthDialog::onSaveImage);
    addWindowKeys(
        *this, [this] { onCopyReport(); },
        QStringLiteral("docs/windows-and-runner.md#the-queue-depth-tests"));
}

// The score buttons and the lists; the radios and Copy stay usable during a run.
void DepthDialog::setControlsEnabled(bool enable)
{
    const ScoreColors colors = colours().scores(enable);
    for (Score& score : m_scores) {
        score.button->setEnabled(enable);
        score.button->setColor(isComposite(*score.row) ? colors.composite : colors.single);
    }
    for (QLabel* band : bandLabels()) {
        QPalette palette = band->palette();
        palette.setColor(QPalette::Window, colors.composite);
        band->setPalette(palette);
    }
    for (QComboBox* list :
         {&m_comboSize, &m_comboSeconds, &m_comboRuns, &m_comboPreset, &m_comboMix})
        list->setEnabled(enable);
    m_comboDrive.setEnabled(enable);
    m_btnStop.setEnabled(!enable);
    m_btnSustained.setEnabled(enable);
    m_chart.setDark(colours().dark);
}

// The sustained write's window goes with this one, stopping its run; the history's too.
void DepthDialog::closeDependents()
{
    if (m_sustainedDlg) m_sustainedDlg->done(QDialog::Rejected);
    if (m_historyDlg) m_historyDlg->done(QDialog::Rejected);
    if (m_roundsDlg) m_roundsDlg->done(QDialog::Rejected);
}

const DepthUnitRow& DepthDialog::checkedUnit() const
{
    for (size_t i = 0; i < m_unitRadios.size(); ++i) {
        if (m_unitRadios[i]->isChecked()) return kDepthUnits[i];
    }
    return kDepthUnits[0];
}

// The figure of the checked unit; a test not measured yet shows 0.
void DepthDialog::showFigure(Score& score)
{
    if (score.row->unit == ScoreUnit::None) return;
    const DepthUnitRow& unit = checkedUnit();
    score.button->setUnitText(tr(unit.spokenUnit));
    const ShownFigure shown =
        score.figures ? shownFigure((*score.figures).*unit.figure) : ShownFigure{0, 0};
    score.button->setDecimals(shown.decimals);
    score.button->setValue(shown.value);
    // A figure from before the latest run that tested is not that run's.
    const bool stale = score.figures && score.run != m_runNumber && score.run != m_reportedRun;
    score.button->setStale(stale);
    const bool marked = score.figures && score.cache.verdict != CacheVerdict::Bypassed;
    score.button->setCacheMark(marked);
    const QString spread = runsSpread(score);
    QStringList description;
    if (stale) description << tr("From an earlier run");
    if (!spread.isEmpty()) description << spread.split(QLatin1Char('\n'));
    if (marked)
        description << tr("Cache %1: %2")
                           .arg(cacheVerdictText(score.cache.verdict),
                                reasonText(score.cache.reason));
    else if (score.figures && score.cache.provenShare) description << provenText(score.cache);
    m_tip.addTool(score.button.get(), description.join(QLatin1Char('\n')), hintTextColor(), -1, -1);
    score.button->setAccessibleDescription(description.join(QStringLiteral(". ")));
}

// "Median of 3 runs: 3390 to 3512 MB/s" and the runs' interval, or whether
// and where the rounds were steady and the steady rounds' interval, in the
// checked unit; none for a figure of one run.
QString DepthDialog::runsSpread(const Score& score) const
{
    if (!score.figures || score.runs.size() < 2) return QString();
    const DepthUnitRow& unit = checkedUnit();
    const auto shown = [](double figure) {
        const ShownFigure f = shownFigure(figure);
        return QLocale().toString(f.value / std::pow(10.0, f.decimals), 'f', f.decimals);
    };
    QStringList hint;
    if (score.steady) {
        const SteadyState& steady = *score.steady;
        hint << (steady.reached ? tr("Steady at round %1").arg(steady.rounds)
                                : tr("Not steady in %1 rounds").arg(steady.rounds));
    } else {
        const FigureRange range = rangeOf(score.runs, unit.figure);
        hint << tr("Median of %1 runs: %2 to %3 %4")
                    .arg(score.runs.size())
                    .arg(shown(range.lowest), shown(range.highest), tr(unit.text));
    }
    const std::vector<DepthFigures> runs = figureRuns(score.runs, score.steady);
    if (const auto interval = confidenceInterval95(figureValues(runs, unit.figure))) {
        const double figure = (*score.figures).*unit.figure;
        hint << intervalHint(figure, shownFigure(figure).decimals, tr(unit.text), *interval,
                             score.steady ? Repeats::Rounds : Repeats::Runs);
    }
    return hint.join(QLatin1Char('\n'));
}

QStringList DepthDialog::intervalLines() const
{
    QStringList lines;
    for (const Score& score : m_scores) {
        if (isComposite(*score.row) || score.run != m_runNumber || score.runs.size() < 2) continue;
        const QString hint = runsSpread(score);
        lines << QStringLiteral("%1: %2").arg(
            QString::fromUtf8(score.row->caption.data(),
                              static_cast<qsizetype>(score.row->caption.size())),
            hint.section(QLatin1Char('\n'), -1));
    }
    return lines;
}

// Each band names its test and the unit its figures are in: "SEQ1M Q8T1 (MB/s)".
void DepthDialog::showBandUnits()
{
    const QString unit = tr(checkedUnit().text);
    for (Band& band : m_bands)
        band.label->setText(QStringLiteral("%1 (%2)").arg(
            QString::fromUtf8(band.test.data(), static_cast<qsizetype>(band.test.size())), unit));
    showMixBand();
}

// "Mix R70/W30 (MB/s)": the share of reads the next run's Mix tests take.
void DepthDialog::showMixBand()
{
    m_bandMix.setText(tr("Mix %1 (%2)").arg(m_comboMix.currentText(), tr(checkedUnit().text)));
}

void DepthDialog::onUnitsClicked()
{
    showBandUnits();
    for (Score& score : m_scores) showFigure(score);
}

std::string DepthDialog::buildCurrentReport() const
{
    std::vector<DepthReportLine> lines;
    for (const Score& score : m_scores) {
        if (isComposite(*score.row)) continue;
        // One run's figures: those of the latest run that tested, of the
        // tests shown, and of a Mix test only when that run measured it.
        const bool ofThatRun = score.figures && score.run == m_reportedRun;
        const bool mix = score.row->depth.direction == DepthDirection::Mix;
        if (!ofThatRun && (mix || !bandShown(score.band))) continue;
        lines.push_back({std::string(score.row->caption), ofThatRun ? score.figures : std::nullopt,
                         score.cache, ofThatRun ? score.runs : std::vector<DepthFigures>{}});
    }
    return buildDepthReport(m_lastRun, lines);
}

std::optional<QString> DepthDialog::saveReport(const QString& path) const
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const std::string text = suffix == QLatin1String("json")  ? m_lastJson + '\n'
                             : suffix == QLatin1String("csv") ? csvText()
                                                              : buildCurrentReport();
    if (const std::optional<std::string> error =
            saveFile(QFile::encodeName(path).toStdString(), text))
        return QString::fromStdString(*error);
    return std::nullopt;
}

// A line per test of the latest run, its figures as the JSON has them, the
// cache verdict last.
std::string DepthDialog::csvText() const
{
    std::string text =
        "test,mbPerSec,iops,meanLatencyUs,p50LatencyUs,p99LatencyUs,"
        "p999LatencyUs,cacheVerdict\n";
    for (const Score& score : m_scores) {
        if (isComposite(*score.row) || !score.figures || score.run != m_reportedRun) continue;
        const DepthFigures& f = *score.figures;
        char line[256];
        std::snprintf(line, sizeof line, "%s,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%s\n",
                      std::string(score.row->token).c_str(), f.mbPerSec, f.iops, f.meanLatencyUs,
                      f.p50LatencyUs, f.p99LatencyUs, f.p999LatencyUs,
                      verdictText(score.cache.verdict));
        text += line;
    }
    return text;
}

// Text, JSON or CSV, as the name's ending or the filter chosen says.
void DepthDialog::onSaveReport()
{
    auto* dialog = new QFileDialog(
        this, tr("Save report"), QDir::home().filePath(QStringLiteral("velmora-depth.txt")),
        tr("Text report (*.txt);;JSON, as the runner writes it (*.json);;CSV, a line per test "
           "(*.csv)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("saveReportDialog"));
    connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString& filter) {
        const QString suffix = filter.section(QStringLiteral("*."), 1).chopped(1);
        dialog->setDefaultSuffix(suffix);
        dialog->selectFile(QStringLiteral("velmora-depth.") + suffix);
    });
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        if (const std::optional<QString> error = saveReport(path))
            QMessageBox::warning(this, depthDialogTitle(),
                                 tr("Cannot save the report to %1: %2").arg(path, *error));
    });
    dialog->open();
}

// The latest run's, also while it goes on.
std::vector<DepthChartRow> DepthDialog::chartRows() const
{
    unsigned latest = 0;
    for (const Score& score : m_scores)
        if (score.figures) latest = std::max(latest, score.run);
    std::vector<DepthChartRow> rows;
    for (const Score& score : m_scores) {
        if (isComposite(*score.row) || !score.figures || score.run != latest) continue;
        rows.push_back({fromStd(std::string(score.row->caption)), score.figures->mbPerSec,
                        score.figures->p99LatencyUs,
                        score.cache.verdict != CacheVerdict::Bypassed});
    }
    return rows;
}

void DepthDialog::showChart()
{
    m_chart.setRows(chartRows());
    m_chart.setDark(colours().dark);
}

std::optional<QString> DepthDialog::saveImage(const QString& path) const
{
    const std::vector<DepthChartRow> rows = chartRows();
    const QString caption = QString::fromStdString(withControlsEscaped(m_lastRun.driveRoot)) +
                            QStringLiteral("  ") + QString::fromStdString(m_lastRun.date);
    return saveChartFile(
        QFile::encodeName(path).toStdString(), m_chart.size().expandedTo(QSize(640, 320)), 2, false,
        caption, [&rows](QPainter& painter, const QRectF& area, const ChartColours& colours) {
            paintDepthChart(painter, area, rows, colours);
        });
}

void DepthDialog::onSaveImage()
{
    auto* dialog = new QFileDialog(this, tr("Save Image"),
                                   QDir::home().filePath(QStringLiteral("velmora-depth.png")),
                                   tr("Pictures (*.png *.svg)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("saveImageDialog"));
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        if (const std::optional<QString> error = saveImage(path))
            QMessageBox::warning(this, depthDialogTitle(),
                                 tr("Cannot save the picture to %1: %2").arg(path, *error));
    });
    dialog->open();
}

void DepthDialog::onCopyReport()
{
    placeReportOnClipboard(buildCurrentReport());
}

// The lists are described by their hints; every test button is named by its
// test and direction, "RND4K Q32T1 Read", and reads its figure with the unit.
void DepthDialog::labelForScreenReaders()
{
    labelListForScreenReaders(m_comboSize, tr("Test size"), loadResourceString(kStringHintSize));
    labelListForScreenReaders(m_comboSeconds, tr("Seconds per test"), tr(kHintDepthSeconds));
    labelListForScreenReaders(m_comboRuns, tr("Runs per test"), tr(kHintDepthRuns));
    labelListForScreenReaders(m_comboPreset, tr("Tests shown"), tr(kHintDepthPreset));
    labelListForScreenReaders(m_comboMix, tr("Mix of reads and writes"), tr(kHintDepthMix));
    m_unitRadios.front()->setAccessibleDescription(tr(kHintMbPerSec));
    for (Score& score : m_scores) {
        if (isComposite(*score.row)) continue;
        score.button->setAccessibleName(QString::fromUtf8(
            score.row->caption.data(), static_cast<qsizetype>(score.row->caption.size())));
        showFigure(score);
    }
}

void DepthDialog::contextMenuEvent(QContextMenuEvent* event)
{
    const DriveItem* drive = currentDrive();
    showCardAndDriveMenu(event, drive ? drive->rootPath : std::string(), m_options.probeStack);
}

}  // namespace velmora
