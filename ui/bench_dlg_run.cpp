// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The run side of the main dialog: starting a run on a worker thread, the
// window as the run's host, and the end of a run.

#include "ui/bench_dlg.h"
#include "ui/dialog_tables.h"
#include "ui/run_result_box.h"

namespace velmora {

void CBenchDlg::StartRun(uint32_t mask)
{
    if (IsBusy()) return;
    m_selectionMask = mask;
    m_worker.start([this, mask] { RunOnWorker(mask); }, [this] { FinishRun(); });
}

// On the worker's thread: one run, its outcome kept for FinishRun.
void CBenchDlg::RunOnWorker(uint32_t mask)
{
    FileOps& files = m_options.files ? *m_options.files : m_systemFiles;
    TickSource& tick = m_options.tick ? *m_options.tick : m_systemTick;
    const RunEnvironment environment{files, tick, m_worker.cancelFlag(), m_options.copySeconds,
                                     m_options.tests, m_options.probeStack, m_options.sleepInhibitor};
    m_outcome = RunBenchmark(*this, mask, environment);
}

// On the window's thread, once the worker is joined.
void CBenchDlg::FinishRun()
{
    const RunOutcome outcome = std::move(m_outcome);
    m_outcome = RunOutcome{};
    SetTitle(QString::fromLatin1(kProgramTitle));
    emit runEnded();
    if (isVisible() && runResultBoxNeeded(outcome)) openRunResultBox(this, outcome);
}

void CBenchDlg::StopAndClose()
{
    if (m_worker.stop() && !isVisible()) return;  // already on its way out
    accept();
}

void CBenchDlg::WaitForRunToEnd()
{
    m_worker.waitForEnd();
}

void CBenchDlg::SetTitle(const QString& title)
{
    setWindowTitle(title);
}

std::optional<std::string> CBenchDlg::SelectedDriveText()
{
    return m_worker.calls().callFor([this]() -> std::optional<std::string> {
        const int index = m_comboDrive.currentIndex();
        if (index < 0) return std::nullopt;
        const QByteArray text = m_comboDrive.itemData(index).toByteArray();
        return std::string(text.constData(), static_cast<size_t>(text.size()));
    });
}

std::optional<uint32_t> CBenchDlg::SelectedTestSizeMb()
{
    return m_worker.calls().callFor([this]() -> std::optional<uint32_t> {
        const int index = m_comboSize.currentIndex();
        if (index < 0) return std::nullopt;
        return m_comboSize.itemData(index).toUInt();
    });
}

std::optional<uint32_t> CBenchDlg::SelectedCopySizeBytes()
{
    return m_worker.calls().callFor([this]() -> std::optional<uint32_t> {
        const int index = m_comboCopySize.currentIndex();
        if (index < 0) return std::nullopt;
        return m_comboCopySize.itemData(index).toUInt();
    });
}

bool CBenchDlg::UnitsOpsPerMin()
{
    return m_worker.calls().callFor([this] {
        m_runCopyOpsPerMin = m_radioOpsPerMin.isChecked();
        return m_runCopyOpsPerMin;
    });
}

void CBenchDlg::EnableControls(bool enable)
{
    m_worker.calls().callFor([this, enable] {
        SetControlsEnabled(enable);
        m_btnDepth.setEnabled(enable);  // no queue-depth run beside this one
    });
}

int32_t CBenchDlg::GetValue(ScoreId id)
{
    return ScoreButton(id).GetValue();
}

// Stored and repainted on the window's thread, so the score shows at once.
void CBenchDlg::SetValue(ScoreId id, int32_t value)
{
    m_worker.calls().call([this, id, value] {
        ShowRunUnit(id);
        ScoreButton(id).SetValue(value);
    });
}

void CBenchDlg::SetPair(ScoreId id, int32_t kbPerSec, int32_t opsPerMin)
{
    m_worker.calls().call([this, id, kbPerSec, opsPerMin] { ScoreButton(id).SetPair(kbPerSec, opsPerMin); });
}

// On the window's thread (the report); the run never reads a pair back.
ScorePair CBenchDlg::GetPair(ScoreId id)
{
    ScorePair pair;
    ScoreButton(id).GetPair(&pair.kbPerSec, &pair.opsPerMin);
    return pair;
}

// "VELMORA - Random Read (3/8)" while the test runs.
void CBenchDlg::TestStarting(const std::string& name, int number, int count)
{
    m_worker.calls().call([&] {
        SetTitle(QStringLiteral("%1 - %2 (%3/%4)")
                     .arg(QString::fromLatin1(kProgramTitle), QString::fromStdString(name))
                     .arg(number)
                     .arg(count));
    });
}

}  // namespace velmora
