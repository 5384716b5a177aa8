// The run side of the main dialog: starting a run on a worker thread, the
// window as the run's host, and the end of a run.

#include <cstdio>
#include <cstdlib>

#include <QEventLoop>

#include "ui/bench_dlg.h"
#include "ui/dialog_tables.h"
#include "ui/display_loss_messages.h"
#include "ui/run_result_box.h"

namespace velmora {

std::atomic<CBenchDlg*> CBenchDlg::s_dialogAtExit{nullptr};

void CBenchDlg::EndRunAtExit()
{
    CBenchDlg* dialog = s_dialogAtExit.load();
    if (!dialog || !dialog->m_worker.joinable()) return;
    std::fputs("velmora: the display went away during a run: stopping it and removing its files\n",
               stderr);
    dialog->m_cancel.store(true);
    // The window's thread is here, in exit(): it serves the worker no more.
    dialog->m_calls.abandon();
    dialog->m_worker.join();
}

void CBenchDlg::StartRun(uint32_t mask)
{
    if (m_busy.load() != 0) return;
    // A run that has ended while its end is still queued is finished first.
    if (m_worker.joinable()) FinishRun(m_runId);
    // X ends the process through exit(), Qt's Wayland plugin through _exit()
    // after its message: the run is stopped in either.
    static const bool exitHookRegistered = std::atexit(&CBenchDlg::EndRunAtExit) == 0;
    (void)exitHookRegistered;
    DisplayLossMessages::install(&CBenchDlg::EndRunAtExit);
    s_dialogAtExit.store(this);
    m_busy.exchange(1);
    m_cancel.store(false);
    m_selectionMask = mask;
    const uint64_t runId = ++m_runId;
    try {
        m_worker = std::thread(&CBenchDlg::BenchThreadProc, this, mask, runId);
    } catch (const std::system_error&) {
        m_busy.exchange(0);  // no worker: nobody else would clear the flag
    }
}

// The worker: one run, then the window is told that the run is over. The
// busy flag is cleared last; after that the worker touches nothing of the
// dialog.
void CBenchDlg::BenchThreadProc(uint32_t mask, uint64_t runId)
{
    FileOps& files = m_options.files ? *m_options.files : m_systemFiles;
    TickSource& tick = m_options.tick ? *m_options.tick : m_systemTick;
    const RunEnvironment environment{files, tick, &m_cancel, m_options.copySeconds, m_options.tests,
                                     m_options.probeStack, m_options.sleepInhibitor};
    m_outcome = RunBenchmark(*this, mask, environment);
    m_calls.post([this, runId] { FinishRun(runId); });
    m_busy.exchange(0);
}

void CBenchDlg::FinishRun(uint64_t runId)
{
    if (runId != m_runId || !m_worker.joinable()) return;
    m_worker.join();
    const RunOutcome outcome = std::move(m_outcome);
    m_outcome = RunOutcome{};
    SetTitle(QString::fromLatin1(kProgramTitle));
    emit runEnded();
    if (isVisible() && runResultBoxNeeded(outcome)) openRunResultBox(this, outcome);
}

void CBenchDlg::StopAndClose()
{
    if (m_cancel.exchange(true) && !isVisible()) return;  // already on its way out
    accept();
}

void CBenchDlg::WaitForRunToEnd()
{
    while (m_worker.joinable()) {
        QEventLoop loop;
        connect(this, &CBenchDlg::runEnded, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void CBenchDlg::SetTitle(const QString& title)
{
    setWindowTitle(title);
}

std::optional<std::string> CBenchDlg::SelectedDriveText()
{
    return m_calls.callFor([this]() -> std::optional<std::string> {
        const int index = m_comboDrive.currentIndex();
        if (index < 0) return std::nullopt;
        const QByteArray text = m_comboDrive.itemData(index).toByteArray();
        return std::string(text.constData(), static_cast<size_t>(text.size()));
    });
}

std::optional<uint32_t> CBenchDlg::SelectedTestSizeMb()
{
    return m_calls.callFor([this]() -> std::optional<uint32_t> {
        const int index = m_comboSize.currentIndex();
        if (index < 0) return std::nullopt;
        return m_comboSize.itemData(index).toUInt();
    });
}

std::optional<uint32_t> CBenchDlg::SelectedCopySizeBytes()
{
    return m_calls.callFor([this]() -> std::optional<uint32_t> {
        const int index = m_comboCopySize.currentIndex();
        if (index < 0) return std::nullopt;
        return m_comboCopySize.itemData(index).toUInt();
    });
}

bool CBenchDlg::UnitsOpsPerMin()
{
    return m_calls.callFor([this] {
        m_runCopyOpsPerMin = m_radioOpsPerMin.isChecked();
        return m_runCopyOpsPerMin;
    });
}

void CBenchDlg::EnableControls(bool enable)
{
    m_calls.callFor([this, enable] {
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
    m_calls.call([this, id, value] {
        ShowRunUnit(id);
        ScoreButton(id).SetValue(value);
    });
}

void CBenchDlg::SetPair(ScoreId id, int32_t kbPerSec, int32_t opsPerMin)
{
    m_calls.call([this, id, kbPerSec, opsPerMin] { ScoreButton(id).SetPair(kbPerSec, opsPerMin); });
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
    m_calls.call([&] {
        SetTitle(QStringLiteral("%1 - %2 (%3/%4)")
                     .arg(QString::fromLatin1(kProgramTitle), QString::fromStdString(name))
                     .arg(number)
                     .arg(count));
    });
}

}  // namespace velmora
