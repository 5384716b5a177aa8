// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The main dialog's commands: the test buttons, enabling the controls around
// a run, the units switch, the report, print and about commands, and the
// rules for accepting and cancelling.

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include "output/qt_aboutdlg.h"
#include "output/qt_clipboard.h"
#include "output/qt_printing.h"
#include "output/report.h"
#include "res/strings.h"
#include "ui/bench_dlg.h"
#include "ui/dialog_keys.h"
#include "ui/dialog_tables.h"

namespace velmora {

void CBenchDlg::ConnectCommands()
{
    for (const TestRow& row : m_options.tests) {
        const uint32_t mask = maskOf(row, m_options.tests);
        connect(&ScoreButton(row.score), &QAbstractButton::clicked, this, [this, mask] { StartRun(mask); });
    }
    connect(&m_radioOpsPerMin, &QAbstractButton::clicked, this, &CBenchDlg::OnUnitsClicked);
    connect(&m_radioKBPerSec, &QAbstractButton::clicked, this, &CBenchDlg::OnUnitsClicked);
    connect(&m_btnCopyText, &QAbstractButton::clicked, this, &CBenchDlg::OnCopyReport);
    connect(&m_btnVersion, &QAbstractButton::clicked, this, &CBenchDlg::OnVersion);
    connect(&m_btnPrint, &QAbstractButton::clicked, this, &CBenchDlg::OnPrintReport);
    connect(&m_btnDepth, &QAbstractButton::clicked, this, &CBenchDlg::OnDepth);
}

// The score buttons and the lists; the radios and the icon buttons stay
// usable during a run. Disabling the focused control moves Qt's focus on to
// the next tab stop; enabling gives it back to that control.
void CBenchDlg::SetControlsEnabled(bool enable)
{
    if (!enable) m_focusBeforeRun = focusWidget();
    for (const std::unique_ptr<EButton>& button : m_scoreButtons) button->setEnabled(enable);
    for (QComboBox* list : Lists()) list->setEnabled(enable);
    if (!enable && m_focusBeforeRun && m_focusBeforeRun->isEnabled()) m_focusBeforeRun.clear();
    if (enable && m_focusBeforeRun) m_focusBeforeRun->setFocus();
    const ScoreColors colors = ScoreColorsFor(enable);
    for (const TestRow& row : m_options.tests) {
        ScoreButton(row.score).SetColor(isComposite(row) ? colors.composite : colors.single);
    }
}

// The copy buttons show the figure of the checked unit; COPY is recomputed
// from the figures now shown.
void CBenchDlg::OnUnitsClicked()
{
    const bool opsPerMin = m_radioOpsPerMin.isChecked();
    ShowCopyUnit(opsPerMin);
    for (const TestRow& row : m_options.tests) {
        if (row.kind != TestKind::Copy) continue;
        const ScorePair pair = GetPair(row.score);
        ScoreButton(row.score).SetValue(opsPerMin ? pair.opsPerMin : pair.kbPerSec);
    }
    for (const TestRow& row : m_options.tests) {
        if (isComposite(row) && row.unit == ScoreUnit::CopyFigure)
            ScoreButton(row.score).SetValue(compositeOf(row, m_options.tests, *this));
    }
}

std::string CBenchDlg::BuildCurrentReport()
{
    const ReportFigures figures = reportFiguresOf(*this, m_options.tests);
    const QByteArray drive = m_comboDrive.currentData().toByteArray();
    return BuildReport(figures, std::string(drive.constData(), static_cast<size_t>(drive.size())),
                       m_comboSize.currentText().toStdString(),
                       m_comboCopySize.currentText().toStdString());
}

void CBenchDlg::OnCopyReport()
{
    PlaceReportOnClipboard(BuildCurrentReport());
}

void CBenchDlg::OnPrintReport()
{
    PrintReportWithDialog(this, BuildCurrentReport(), m_options.print);
}

void CBenchDlg::OnVersion()
{
    ShowAboutBox(this);
}

void CBenchDlg::OnDepth()
{
    if (IsBusy()) return;  // one run at a time on the drive
    if (!m_depthDlg) m_depthDlg = std::make_unique<CDepthDlg>(this, m_options.depth);
    const QByteArray drive = m_comboDrive.currentData().toByteArray();
    m_depthDlg->SetDrive(std::string(drive.constData(), static_cast<size_t>(drive.size())));
    m_depthDlg->open();
}

std::unique_ptr<QMenu> CBenchDlg::CreateContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    QAction* depth = menu->addAction(tr("Queue depth..."), this, &CBenchDlg::OnDepth);
    depth->setEnabled(!IsBusy());
    const QString aboutText = LoadResourceString(kStringAboutMenu);
    if (!aboutText.isEmpty()) menu->addAction(aboutText, this, &CBenchDlg::OnVersion);
    return menu;
}

// On the background only; the controls keep their own.
void CBenchDlg::contextMenuEvent(QContextMenuEvent* event)
{
    if (childAt(event->pos())) return;
    const std::unique_ptr<QMenu> menu = CreateContextMenu();
    if (!menu->isEmpty()) menu->exec(event->globalPos());
}

void CBenchDlg::keyPressEvent(QKeyEvent* event)
{
    if (IsPlainEnter(*event)) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);  // Escape: reject()
}

void CBenchDlg::reject()
{
    if (IsBusy()) return;
    QDialog::reject();
}

// The window goes at once, the queue-depth dialog with it (stopping its
// run); the dialog ends only when a running run has ended, removed its files
// and been joined.
void CBenchDlg::done(int result)
{
    m_tip.Hide();
    if (m_depthDlg) m_depthDlg->done(QDialog::Rejected);
    hide();
    WaitForRunToEnd();
    QDialog::done(result);
}

}  // namespace velmora
