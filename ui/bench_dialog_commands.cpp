// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The main dialog's commands: the test buttons, enabling the controls around
// a run, the units switch, the report, print and about commands, and the
// rules for accepting and cancelling.

#include <QContextMenuEvent>
#include <QMenu>

#include "output/qt_about_dialog.h"
#include "output/qt_clipboard.h"
#include "output/qt_printing.h"
#include "output/report.h"
#include "res/strings.h"
#include "ui/bench_dialog.h"
#include "ui/dialog_tables.h"

namespace velmora {

void BenchDialog::ConnectCommands()
{
    for (const TestRow& row : m_options.tests) {
        const uint32_t mask = maskOf(row, m_options.tests);
        connect(&scoreButton(row.score), &QAbstractButton::clicked, this, [this, mask] { StartRun(mask); });
    }
    connect(&m_radioOpsPerMin, &QAbstractButton::clicked, this, &BenchDialog::OnUnitsClicked);
    connect(&m_radioKBPerSec, &QAbstractButton::clicked, this, &BenchDialog::OnUnitsClicked);
    connect(&m_btnCopyText, &QAbstractButton::clicked, this, &BenchDialog::OnCopyReport);
    connect(&m_btnVersion, &QAbstractButton::clicked, this, &BenchDialog::OnVersion);
    connect(&m_btnPrint, &QAbstractButton::clicked, this, &BenchDialog::OnPrintReport);
    connect(&m_btnDepth, &QAbstractButton::clicked, this, &BenchDialog::OnDepth);
}

// The score buttons and the lists; the radios and the icon buttons stay
// usable during a run. Disabling the focused control moves Qt's focus on to
// the next tab stop; enabling gives it back to that control.
void BenchDialog::SetControlsEnabled(bool enable)
{
    if (!enable) m_focusBeforeRun = focusWidget();
    for (const std::unique_ptr<ScoreButton>& button : m_scoreButtons) button->setEnabled(enable);
    for (QComboBox* list : Lists()) list->setEnabled(enable);
    if (!enable && m_focusBeforeRun && m_focusBeforeRun->isEnabled()) m_focusBeforeRun.clear();
    if (enable && m_focusBeforeRun) m_focusBeforeRun->setFocus();
    m_btnDepth.setEnabled(enable);  // no queue-depth run beside this one
    const ScoreColors colors = ScoreColorsFor(enable);
    for (const TestRow& row : m_options.tests) {
        scoreButton(row.score).SetColor(isComposite(row) ? colors.composite : colors.single);
    }
}

// The copy buttons show the figure of the checked unit; COPY is recomputed
// from the figures now shown.
void BenchDialog::OnUnitsClicked()
{
    const bool opsPerMin = m_radioOpsPerMin.isChecked();
    ShowCopyUnit(opsPerMin);
    for (const TestRow& row : m_options.tests) {
        if (row.kind != TestKind::Copy) continue;
        const ScorePair pair = GetPair(row.score);
        scoreButton(row.score).SetValue(opsPerMin ? pair.opsPerMin : pair.kbPerSec);
    }
    for (const TestRow& row : m_options.tests) {
        if (isComposite(row) && row.unit == ScoreUnit::CopyFigure)
            scoreButton(row.score).SetValue(compositeOf(row, m_options.tests, *this));
    }
}

std::string BenchDialog::BuildCurrentReport()
{
    const ReportFigures figures = reportFiguresOf(*this, m_options.tests);
    const DriveItem* drive = m_comboDrive.CurrentDrive();
    return BuildReport(figures, drive ? drive->rootPath : std::string(), m_comboSize.currentText().toStdString(),
                       m_comboCopySize.currentText().toStdString());
}

void BenchDialog::OnCopyReport()
{
    PlaceReportOnClipboard(BuildCurrentReport());
}

void BenchDialog::OnPrintReport()
{
    PrintReportWithDialog(this, BuildCurrentReport(), m_options.print);
}

void BenchDialog::OnVersion()
{
    ShowAboutBox(this);
}

void BenchDialog::OnDepth()
{
    if (IsBusy()) return;  // one run at a time on the drive
    if (!m_depthDlg) m_depthDlg = std::make_unique<DepthDialog>(this, m_options.depth);
    m_depthDlg->SetDrive(m_comboDrive.CurrentDrive());
    m_depthDlg->open();
}

std::unique_ptr<QMenu> BenchDialog::CreateContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    QAction* depth = menu->addAction(tr("Queue depth..."), this, &BenchDialog::OnDepth);
    depth->setEnabled(!IsBusy());
    const QString aboutText = LoadResourceString(kStringAboutMenu);
    if (!aboutText.isEmpty()) menu->addAction(aboutText, this, &BenchDialog::OnVersion);
    return menu;
}

// On the background only; the controls keep their own.
void BenchDialog::contextMenuEvent(QContextMenuEvent* event)
{
    if (childAt(event->pos())) return;
    const std::unique_ptr<QMenu> menu = CreateContextMenu();
    if (!menu->isEmpty()) menu->exec(event->globalPos());
}

// The queue-depth dialog goes with the window, stopping its run.
void BenchDialog::CloseDependents()
{
    if (m_depthDlg) m_depthDlg->done(QDialog::Rejected);
}

}  // namespace velmora
