// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The main dialog's commands: the test buttons, enabling the controls around
// a run, the units switch, the report, print and about commands, and the
// rules for accepting and cancelling.

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>

#include "kinds/classic/classic_intervals.h"
#include "kinds/classic/classic_kind.h"
#include "output/qt_about_dialog.h"
#include "output/qt_clipboard.h"
#include "output/qt_printing.h"
#include "output/report.h"
#include "res/strings.h"
#include "ui/bench_dialog.h"
#include "ui/dialog_tables.h"
#include "ui/help_window.h"
#include "ui/window_keys.h"

namespace velmora {

void BenchDialog::connectCommands()
{
    for (const TestRow& row : m_options.tests) {
        const uint32_t mask = maskOf(row, m_options.tests);
        connect(&scoreButton(row.score), &QAbstractButton::clicked, this,
                [this, mask] { startRun(mask); });
    }
    connect(&m_radioOpsPerMin, &QAbstractButton::clicked, this, &BenchDialog::onUnitsClicked);
    connect(&m_radioKBPerSec, &QAbstractButton::clicked, this, &BenchDialog::onUnitsClicked);
    connect(&m_btnCopyText, &QAbstractButton::clicked, this, &BenchDialog::onCopyReport);
    connect(&m_btnVersion, &QAbstractButton::clicked, this, &BenchDialog::onVersion);
    connect(&m_btnPrint, &QAbstractButton::clicked, this, &BenchDialog::onPrintReport);
    connect(&m_btnDepth, &QAbstractButton::clicked, this, &BenchDialog::onDepth);
    connect(&m_btnTools, &QAbstractButton::clicked, this, &BenchDialog::onTools);
    addWindowKeys(*this, nullptr, QStringLiteral("README.md"));
}

// The score buttons and the lists; the radios and the icon buttons stay
// usable during a run.
void BenchDialog::setControlsEnabled(bool enable)
{
    for (const std::unique_ptr<ScoreButton>& button : m_scoreButtons) button->setEnabled(enable);
    for (QComboBox* list : lists()) list->setEnabled(enable);
    m_btnDepth.setEnabled(enable);  // no queue-depth run beside this one
    const ScoreColors colors = colours().scores(enable);
    for (const TestRow& row : m_options.tests) {
        scoreButton(row.score).setColor(isComposite(row) ? colors.composite : colors.single);
    }
}

// The copy buttons show the figure of the checked unit; COPY is recomputed
// from the figures now shown.
void BenchDialog::onUnitsClicked()
{
    const bool opsPerMin = m_radioOpsPerMin.isChecked();
    showCopyUnit(opsPerMin);
    for (const TestRow& row : m_options.tests) {
        if (row.kind != TestKind::Copy) continue;
        const ScorePair pair = getPair(row.score);
        scoreButton(row.score).setValue(opsPerMin ? pair.opsPerMin : pair.kbPerSec);
    }
    for (const TestRow& row : m_options.tests) {
        if (isComposite(row) && row.unit == ScoreUnit::CopyFigure)
            scoreButton(row.score).setValue(compositeOf(row, m_options.tests, *this));
    }
    showIntervals();
}

// The 13 lines, and after them the intervals of the tests whose latest run was repeated.
std::string BenchDialog::buildCurrentReport()
{
    const ReportFigures figures = reportFiguresOf(*this, m_options.tests);
    const DriveItem* drive = m_comboDrive.currentDrive();
    std::vector<ReportVerdict> verdicts;
    for (const TestRow& row : m_options.tests) {
        if (const auto verdict = m_verdicts.find(row.score); verdict != m_verdicts.end())
            verdicts.push_back({std::string(row.caption), verdict->second});
    }
    std::vector<const TestRecord*> records;
    for (const TestRow* row : singleTestsInRunOrder(m_options.tests))
        if (const auto found = m_lastRecords.find(row->score); found != m_lastRecords.end())
            records.push_back(&found->second);
    return buildReport(figures, drive ? drive->rootPath : std::string(),
                       m_comboSize.currentText().toStdString(),
                       m_comboCopySize.currentText().toStdString()) +
           reportIntervalLines(classicIntervals(records)) + verdictLines(verdicts);
}

void BenchDialog::onCopyReport()
{
    placeReportOnClipboard(buildCurrentReport());
}

void BenchDialog::onPrintReport()
{
    printReportWithDialog(this, buildCurrentReport(), m_options.print);
}

void BenchDialog::onVersion()
{
    showAboutBox(this);
}

void BenchDialog::onDepth()
{
    if (isBusy()) return;  // one run at a time on the drive
    if (!m_depthDlg) m_depthDlg = std::make_unique<DepthDialog>(this, m_options.depth);
    if (!m_depthDlg->isBusy())
        m_depthDlg->setDrives(m_comboDrive.drives(), m_comboDrive.currentDrive());
    showOwnWindow(*m_depthDlg);
}

void BenchDialog::onSustained()
{
    if (isBusy()) return;
    openSustainedWindow(m_sustainedDlg, this, m_options.depth.sustained,
                        m_comboDrive.currentDrive());
}

void BenchDialog::onCapacity()
{
    if (isBusy()) return;
    openCapacityWindow(m_capacityDlg, this, m_options.depth.sustained.capacity,
                       m_comboDrive.currentDrive());
}

void BenchDialog::onHistory()
{
    openHistoryWindow(m_historyDlg, this, m_options.depth.sustained.history,
                      m_comboDrive.currentDrive());
}

void BenchDialog::onHelp()
{
    openHelp(this, QStringLiteral("README.md"));
}

namespace {

// The other windows, as both menus list them: what opens each, and whether
// it opens while this window runs.
struct WindowEntry {
    const char* text;
    void (BenchDialog::*open)();
    bool duringRun;
};

constexpr WindowEntry kWindowEntries[] = {
    {QT_TRANSLATE_NOOP("velmora::BenchDialog", "Queue depth..."), &BenchDialog::onDepth, false},
    {QT_TRANSLATE_NOOP("velmora::BenchDialog", "Sustained write..."), &BenchDialog::onSustained,
     false},
    {QT_TRANSLATE_NOOP("velmora::BenchDialog", "Capacity check..."), &BenchDialog::onCapacity,
     false},
    {QT_TRANSLATE_NOOP("velmora::BenchDialog", "History..."), &BenchDialog::onHistory, true},
};

}  // namespace

void BenchDialog::addWindowEntries(QMenu& menu)
{
    for (const WindowEntry& entry : kWindowEntries) {
        QAction* action = menu.addAction(tr(entry.text));
        action->setEnabled(entry.duringRun || !isBusy());
        connect(action, &QAction::triggered, this, entry.open);
    }
}

std::unique_ptr<QMenu> BenchDialog::createContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    addWindowEntries(*menu);
    addRunsMenu(*menu);
    const DriveItem* drive = m_comboDrive.currentDrive();
    addCardAndDriveEntries(*menu, drive ? drive->rootPath : std::string(), m_options.probeStack);
    const QString aboutText = loadResourceString(kStringAboutMenu);
    if (!aboutText.isEmpty()) menu->addAction(aboutText, this, &BenchDialog::onVersion);
    return menu;
}

std::unique_ptr<QMenu> BenchDialog::createToolsMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    addWindowEntries(*menu);
    const DriveItem* drive = m_comboDrive.currentDrive();
    addDriveEntry(*menu, drive ? drive->rootPath : std::string(), m_options.probeStack);
    menu->addSeparator();
    QAction* help = menu->addAction(tr("Help"), this, &BenchDialog::onHelp);
    help->setShortcut(QKeySequence::HelpContents);
    return menu;
}

// The menu under the button, as a menu bar's opens.
void BenchDialog::onTools()
{
    const std::unique_ptr<QMenu> menu = createToolsMenu();
    menu->setObjectName(QStringLiteral("toolsMenu"));
    menu->exec(m_btnTools.mapToGlobal(QPoint(0, m_btnTools.height())));
}

// Runs per test: 1 to 9, or until stable; the choice checked. Here, where it
// moves nothing of the window's own layout.
void BenchDialog::addRunsMenu(QMenu& menu)
{
    QMenu* runs = menu.addMenu(tr("Runs per test"));
    runs->setObjectName(QStringLiteral("runsMenu"));
    auto* choices = new QActionGroup(runs);
    const auto add = [&](const QString& text, const RepeatPlan& plan) {
        QAction* action = runs->addAction(text);
        action->setCheckable(true);
        action->setChecked(plan.runs == m_repeatPlan.runs &&
                           plan.untilStablePercent == m_repeatPlan.untilStablePercent);
        choices->addAction(action);
        connect(action, &QAction::triggered, this, [this, plan] { m_repeatPlan = plan; });
    };
    const KindSetting& setting = *classicKind().setting("--runs");
    for (uint32_t count = setting.range.lowest; count <= setting.range.highest; ++count)
        add(count == 1 ? tr("1 run") : tr("%1 runs").arg(count), RepeatPlan{count, std::nullopt});
    runs->addSeparator();
    add(tr("Until stable (±%1 %)").arg(kDefaultStablePercent),
        RepeatPlan{1, kDefaultStablePercent});
}

// On the background, and from the keyboard anywhere (Shift+F10, the Menu
// key); a pointer on a control leaves it to the control.
void BenchDialog::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() != QContextMenuEvent::Keyboard && childAt(event->pos())) return;
    const std::unique_ptr<QMenu> menu = createContextMenu();
    if (!menu->isEmpty()) menu->exec(event->globalPos());
}

bool BenchDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* control = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::ContextMenu || !control || control->window() != this)
        return RunDialog::eventFilter(watched, event);
    auto* menu = static_cast<QContextMenuEvent*>(event);
    if (menu->reason() != QContextMenuEvent::Keyboard) return false;
    const QPoint at = control->mapTo(this, menu->pos());
    QContextMenuEvent here(QContextMenuEvent::Keyboard, at, mapToGlobal(at), menu->modifiers());
    contextMenuEvent(&here);
    return true;
}

// The queue-depth dialog goes with the window, stopping its run.
void BenchDialog::closeDependents()
{
    if (m_depthDlg) m_depthDlg->done(QDialog::Rejected);
    if (m_sustainedDlg) m_sustainedDlg->done(QDialog::Rejected);
    if (m_capacityDlg) m_capacityDlg->done(QDialog::Rejected);
    if (m_historyDlg) m_historyDlg->done(QDialog::Rejected);
}

}  // namespace velmora
