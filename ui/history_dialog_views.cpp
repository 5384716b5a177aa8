// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The history window's views: the readings of the history, the runs list, the
// comparison of the picked runs, the chart of one figure; Copy and Delete.

#include <algorithm>
#include <set>

#include <QDateTime>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

#include "engine/platform/printable_text.h"
#include "output/qt_clipboard.h"
#include "res/fonts.h"
#include "ui/from_std.h"
#include "ui/history_dialog.h"
#include "ui/history_texts.h"
#include "ui/window_keys.h"

namespace velmora {

namespace {

// A figure's key in the figure list: its test and its name.
QString figureKey(const std::string& test, const std::string& figure)
{
    // The newline keeps the two names apart so that showChart can split the key again. It takes a
    // key only when the split gives exactly two parts.
    return fromStd(test) + QLatin1Char('\n') + fromStd(figure);
}

QColor regressionColour(bool dark)
{
    // The lighter red is for dark windows and the deeper one for light windows, so a marked cell
    // stays readable on either.
    return dark ? QColor(255, 140, 140) : QColor(190, 0, 0);
}

}  // namespace

void HistoryDialog::setDrive(const DriveItem* drive)
{
    // No drive becomes an empty root, which leads to the "All drives" entry, whose data is empty
    // too.
    m_drive = drive ? drive->rootPath : std::string();
    // Without a current index fillDriveList takes m_drive as the choice. Otherwise it would keep
    // the drive chosen before.
    m_comboDrive.setCurrentIndex(-1);  // the opener's drive is chosen afresh
    reload();
}

// The runs read before stay listed until the new reading arrives.
void HistoryDialog::reload()
{
    // The reading is asked for before the lists are filled, so the reader is already busy when
    // showStatus picks its text. Without a store path nothing is read, but the filling still runs
    // and the status says why there is no history.
    if (!m_options.storePath.empty()) m_reader.read();
    fillDriveList();
    showRuns();
}

void HistoryDialog::showReading(HistoryReading reading)
{
    // This ends the life of every KeptRun pointer that listedRuns and pickedRuns gave out before,
    // as they point into m_runs. The list rows hold ids instead, so showRuns can still find the
    // picked runs among the new ones.
    m_runs = std::move(reading.runs);
    m_notices = std::move(reading.notices);
    fillDriveList();
    showRuns();
}

// "All drives", then every drive the history has runs of and the opener's;
// the choice made stays.
void HistoryDialog::fillDriveList()
{
    const bool chosen = m_comboDrive.currentIndex() >= 0;
    // The choice has to be read before the clear below, which loses it.
    const QString current = chosen ? m_comboDrive.currentData().toString() : fromStd(m_drive);
    // The set names each drive once and in sorted order, however many runs it has.
    std::set<std::string> drives;
    for (const KeptRun& run : m_runs) drives.insert(run.summary.drive);
    if (!m_drive.empty()) drives.insert(m_drive);
    m_comboDrive.clear();
    m_comboDrive.addItem(tr("All drives"), QString());
    for (const std::string& drive : drives)
        m_comboDrive.addItem(fromStd(listedPath(drive)), fromStd(drive));
    // findData gives -1 when the drive chosen is no longer offered, for example after its last run
    // was deleted. The max turns that into 0, "All drives".
    m_comboDrive.setCurrentIndex(std::max(0, m_comboDrive.findData(current)));
}

// The pointers lead into m_runs and hold only until the next reading replaces it. They keep its
// order, newest first.
std::vector<const KeptRun*> HistoryDialog::listedRuns() const
{
    const std::string drive = m_comboDrive.currentData().toString().toStdString();
    std::vector<const KeptRun*> runs;
    for (const KeptRun& run : m_runs)
        if (drive.empty() || run.summary.drive == drive) runs.push_back(&run);
    return runs;
}

// The runs of the chosen drive newest first; the runs picked before stay picked.
void HistoryDialog::showRuns()
{
    // The picks are collected as ids before the clear, since they exist only as the selection of
    // the old rows. After a new reading, pickedRuns leaves out the ids that are gone, so a deleted
    // run does not come back as picked.
    std::set<int64_t> picked;
    for (const KeptRun* run : pickedRuns()) picked.insert(run->id);
    // Clearing and selecting rows would otherwise signal a selection change for each step. The
    // views that depend on the selection are brought up to date once, at the end.
    const QSignalBlocker quiet(m_listRuns);
    m_listRuns.clear();
    for (const KeptRun* run : listedRuns()) {
        const RunSummary& r = run->summary;
        auto* item =
            new QTreeWidgetItem(&m_listRuns,
                                {QStringLiteral("#%1").arg(run->id), localStartText(r.startedAt),
                                 runKindText(r), fromStd(listedPath(r.drive)),
                                 fromStd(withControlsEscaped(r.hostName)),
                                 fromStd(withControlsEscaped(r.storage.description)),
                                 windowHeadlineText(r), verdictsText(r)});
        // The id ties a row to its run: pickedRuns and onReport read it back from column 0 under
        // this role and look the run up in m_runs.
        item->setData(0, Qt::UserRole, QVariant::fromValue<qint64>(run->id));
        item->setToolTip(6, item->text(6));
        item->setToolTip(5, item->text(5));
        item->setSelected(picked.count(run->id) > 0);
    }
    // Column 3 is the drive. Once one drive is chosen it would say the same in each row.
    m_listRuns.setColumnHidden(3, !m_comboDrive.currentData().toString().isEmpty());
    // onReport works on the current row, so a list with rows gets one. NoUpdate leaves the
    // selection alone: a plain setCurrentItem would also pick the newest run, and it would then
    // count for the comparison and for Delete.
    if (!m_listRuns.currentItem() && m_listRuns.topLevelItemCount())
        m_listRuns.setCurrentItem(m_listRuns.topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    // These come after the rows, because the status counts them and the comparison and chart read
    // their selection. The figure list is filled before the chart, which draws the figure chosen
    // there.
    showStatus();
    fillFigureList();
    showComparison();
    showChart();
}

void HistoryDialog::showStatus()
{
    // The first case that fits gives the text, so while the reader is busy the notices of the last
    // reading are not shown.
    QString status;
    if (m_options.storePath.empty()) {
        status = historyDisabled()
                     ? tr("The history is off: VELMORA_NO_HISTORY=1 keeps runs out of it.")
                     : tr("No history: neither XDG_DATA_HOME nor HOME is set.");
    } else if (m_reader.busy()) {
        QStringList deleting;
        for (const int64_t id : m_reader.deleting()) deleting << QStringLiteral("#%1").arg(id);
        status = deleting.isEmpty()
                     ? tr("Reading the history…")
                     : tr("Deleting %1 from the history…").arg(deleting.join(QStringLiteral(", ")));
    } else if (!m_notices.empty()) {
        // Notices come before the empty case: a store that could not be opened also leaves m_runs
        // empty, and "No runs kept yet" would then be wrong.
        QStringList notices;
        for (const std::string& notice : m_notices) notices << fromStd(notice);
        status = tr("The history says: %1").arg(notices.join(QStringLiteral("; ")));
    } else if (m_runs.empty()) {
        status = tr("No runs kept yet in %1.").arg(fromStd(m_options.storePath));
    } else {
        status = tr("Runs listed: %1 of %2 kept in %3")
                     .arg(m_listRuns.topLevelItemCount())
                     .arg(m_runs.size())
                     .arg(fromStd(m_options.storePath));
    }
    m_labelStatus.setText(status);
    m_labelStatus.setToolTip(status);
}

std::vector<const KeptRun*> HistoryDialog::pickedRuns() const
{
    std::vector<const KeptRun*> picked;
    // The rows are newest first, so walking up from the last one gives the oldest run first.
    // showComparison relies on this when it takes the first as the baseline.
    for (int i = m_listRuns.topLevelItemCount() - 1; i >= 0; --i) {
        const QTreeWidgetItem* item = m_listRuns.topLevelItem(i);
        if (!item->isSelected()) continue;
        const int64_t id = item->data(0, Qt::UserRole).toLongLong();
        const auto run = std::find_if(m_runs.begin(), m_runs.end(),
                                      [id](const KeptRun& r) { return r.id == id; });
        // A row can outlive its run for a moment, between a new reading and the refilling of the
        // list. Such a row is passed over.
        if (run != m_runs.end()) picked.push_back(&*run);
    }
    return picked;
}

// Two or more picked: side by side against the oldest, its spread taken
// from the kept runs that measured the same.
void HistoryDialog::showComparison()
{
    const std::vector<const KeptRun*> picked = pickedRuns();
    m_compared.clear();
    m_comparison.reset();
    // With fewer than two picked, m_comparison stays empty. fillComparisonTable and shownText take
    // that as the sign that nothing is compared.
    if (picked.size() >= 2) {
        for (const KeptRun* run : picked)
            m_compared.push_back({"#" + std::to_string(run->id), run->summary});
        // The repeats come from all kept runs, not just those listed or picked, and include the
        // baseline itself. A larger sample gives a better idea of how much the figure varies by
        // itself.
        std::vector<RunSummary> repeats;
        for (const KeptRun& run : m_runs)
            if (run.summary.comparisonKey == picked.front()->summary.comparisonKey)
                repeats.push_back(run.summary);
        // The 0 is the baseline's place in m_compared, the oldest run picked.
        m_comparison = compareRuns(m_compared, 0, m_options.thresholdPercent, repeats);
    }
    fillComparisonTable();
}

void HistoryDialog::fillComparisonTable()
{
    m_tableCompare.clear();
    if (!m_comparison) {
        m_tableCompare.setHeaderLabels({tr("Figure")});
        m_labelCompare.setText(tr("Pick two runs (Ctrl+click) to compare them."));
        m_labelMarks.clear();
        m_labelMarks.hide();
        return;
    }
    const Comparison& c = *m_comparison;
    QStringList header{tr("Figure")};
    QStringList lines;
    // The labels and m_compared have the same order, so one index serves both.
    for (size_t i = 0; i < m_compared.size(); ++i) {
        header << fromStd(c.labels[i]);
        lines << comparedRunLine(c, i, m_compared[i].summary);
    }
    m_tableCompare.setHeaderLabels(header);
    m_labelCompare.setText(lines.join(QLatin1Char('\n')));
    m_labelMarks.setText(marksText(c));
    m_labelMarks.show();
    QFont marked = font();
    marked.setBold(true);
    for (const ComparedFigure& f : c.figures) {
        auto* row = new QTreeWidgetItem(&m_tableCompare, {figureNameText(f)});
        for (size_t i = 0; i < f.values.size(); ++i) {
            // Column 0 holds the figure's name, so run i stands in column i + 1: the baseline, run
            // 0, in column 1.
            const int column = static_cast<int>(i) + 1;
            row->setText(column, windowCellText(f, i));
            // The colour, bold type and tooltip are for regressions only. Other changes show in
            // the cell's text alone.
            if (!f.regressed[i]) continue;
            row->setForeground(column, regressionColour(m_colours.dark));
            row->setFont(column, marked);
            row->setToolTip(column, tr("Worse than %1 by more than %2%")
                                        .arg(fromStd(c.labels[c.baseline]))
                                        .arg(c.thresholdPercent));
        }
    }
}

// Each test's figures the listed runs have, newest run's first; the figure
// chosen stays while a run has it.
void HistoryDialog::fillFigureList()
{
    const QString current = m_comboFigure.currentData().toString();
    // Filling the box changes its current index, which would signal a new choice before the old
    // one is restored. showRuns draws the chart afterwards.
    const QSignalBlocker quiet(m_comboFigure);
    m_comboFigure.clear();
    for (const KeptRun* run : listedRuns()) {
        for (const RunFigure& f : run->summary.figures) {
            const QString key = figureKey(f.test, f.figure);
            // Each key is added at its first appearance, so the newest run sets the order and
            // older runs add only what it lacks.
            if (m_comboFigure.findData(key) < 0) m_comboFigure.addItem(figureNameText(f), key);
        }
    }
    // A figure no listed run has any more gives -1, and the first one is shown instead.
    m_comboFigure.setCurrentIndex(std::max(0, m_comboFigure.findData(current)));
}

// The chosen figure of the listed runs that have it, oldest first; hollow
// where a run measured something else than the newest of them, with its
// interval as an error bar where it was repeated.
void HistoryDialog::showChart()
{
    // With no figure chosen the text is empty and splits into one part, not two. The loop below is
    // then skipped and the chart gets an empty history, which replaces what it showed.
    const QStringList key = m_comboFigure.currentData().toString().split(QLatin1Char('\n'));
    std::vector<std::pair<const KeptRun*, const RunFigure*>> charted;
    const std::vector<const KeptRun*> runs = listedRuns();
    for (auto run = runs.rbegin(); key.size() == 2 && run != runs.rend(); ++run) {
        const RunFigure* figure =
            findFigure((*run)->summary, key[0].toStdString(), key[1].toStdString());
        // A run needs a start time that can be read, as the chart places it in time.
        if (figure &&
            QDateTime::fromString(fromStd((*run)->summary.startedAt), Qt::ISODate).isValid())
            charted.emplace_back(*run, figure);
    }
    FigureHistory history;
    history.title = m_comboFigure.currentText();
    std::set<int64_t> picked;
    for (const KeptRun* run : pickedRuns()) picked.insert(run->id);
    for (const auto& [run, figure] : charted) {
        // Title and unit are set anew for each run, so those of the newest charted run stand at
        // the end. The text of the box serves only when no run is charted.
        history.title = figureNameText(*figure);
        const bool bytes = figure->unit == "bytes";
        // Bytes are shown in GiB: 2147483648 becomes 2.0. The ends of the interval below take the
        // same factor, or the error bar would not fit its point.
        const double toShown = bytes ? 1.0 / (1024.0 * 1024 * 1024) : 1.0;
        history.unit = bytes ? QStringLiteral("GiB") : fromStd(figure->unit);
        // The third value makes the point hollow. It is also set for a stopped run, even one with
        // the newest run's key. charted.back() is the newest, as the runs were added oldest first.
        ChartedRun point{QDateTime::fromString(fromStd(run->summary.startedAt), Qt::ISODate),
                         figure->value * toShown,
                         run->summary.stopped || run->summary.comparisonKey !=
                                                     charted.back().first->summary.comparisonKey,
                         picked.count(run->id) > 0};
        if (figure->interval)
            point.interval =
                std::pair{figure->interval->low * toShown, figure->interval->high * toShown};
        history.runs.push_back(point);
    }
    m_chart.setHistory(std::move(history));
}

QString HistoryDialog::shownText() const
{
    return m_comparison ? comparisonText(*m_comparison, m_compared) : listText(listedRuns());
}

void HistoryDialog::onCopy()
{
    placeReportOnClipboard(shownText().toStdString());
}

void HistoryDialog::onDelete()
{
    // The ids are copied into the answer's handler. A reading may arrive while the question is
    // open and change the rows, but what gets deleted is still what the question named.
    std::vector<int64_t> ids;
    QStringList labels;
    for (const KeptRun* run : pickedRuns()) {
        ids.push_back(run->id);
        labels << QStringLiteral("#%1").arg(run->id);
    }
    if (ids.empty()) return;
    auto* box =
        new QMessageBox(QMessageBox::Question, windowTitle(),
                        tr("Delete from the history: %1?").arg(labels.join(QStringLiteral(", "))),
                        QMessageBox::Yes | QMessageBox::Cancel, this);
    box->button(QMessageBox::Yes)->setText(tr("Delete"));
    box->setDefaultButton(QMessageBox::Yes);
    box->setEscapeButton(QMessageBox::Cancel);
    box->setObjectName(QStringLiteral("deleteQuestion"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, ids](int answer) {
        if (answer == QMessageBox::Yes) deleteRuns(ids);
    });
    // open() returns at once and the answer comes through finished. That is why the box is on the
    // heap and deletes itself when closed.
    box->open();
}

void HistoryDialog::onReport()
{
    // This is the current row, which need not be a picked one.
    const QTreeWidgetItem* current = m_listRuns.currentItem();
    if (!current) return;
    const int64_t id = current->data(0, Qt::UserRole).toLongLong();
    const auto run =
        std::find_if(m_runs.begin(), m_runs.end(), [id](const KeptRun& r) { return r.id == id; });
    if (run == m_runs.end()) return;
    auto* report = new QPlainTextEdit(this);
    // As a child widget it would be drawn inside this window. The flag makes it a window of its
    // own that still goes when its parent does.
    report->setWindowFlags(Qt::Window);
    report->setAttribute(Qt::WA_DeleteOnClose);
    report->setObjectName(QStringLiteral("reportWindow"));
    report->setWindowTitle(
        tr("%1 - Report of #%2").arg(QString::fromLatin1(kProgramTitle)).arg(id));
    report->setReadOnly(true);
    report->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed = gothicFixedFont();
    fixed.setPointSize(10);
    report->setFont(fixed);
    // As it was kept, its control characters escaped as the runner's --show escapes them.
    QStringList lines;
    // The text is split first and escaped line by line, so the line breaks themselves are not put
    // through the escaping.
    for (const QString& line : fromStd(run->report).split(QLatin1Char('\n')))
        lines << fromStd(withControlsEscaped(line.toStdString()));
    report->setPlainText(lines.join(QLatin1Char('\n')));
    for (const QKeySequence& key :
         {QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)})
        connect(new QShortcut(key, report), &QShortcut::activated, report, &QWidget::close);
    report->resize(640, 420);
    showOwnWindow(*report);
}

// The runs stay listed until the reading after the deletion arrives.
void HistoryDialog::deleteRuns(const std::vector<int64_t>& ids)
{
    // The selection goes first, so the runs on their way out are not offered again for comparing
    // or deleting while they are still listed.
    m_listRuns.clearSelection();
    m_reader.remove(ids);
    // The reader now knows the ids, so the status can name the runs being deleted.
    showStatus();
}

}  // namespace velmora
