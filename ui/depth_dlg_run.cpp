// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The run side of the queue-depth dialog: starting a run on the worker, the
// window as the run's host, and the end of a run.

#include <QDateTime>

#include "ui/depth_dlg.h"
#include "ui/depth_dlg_tables.h"
#include "ui/run_result_box.h"

namespace velmora {

namespace {

// "huge pages, 8 MiB": the memory the transfers were made from.
std::string BufferText(const DepthRunOutcome& outcome)
{
    constexpr uint64_t kKiBBytes = 1024;
    const bool wholeMiB = outcome.bufferBytes % (kKiBBytes * kKiBBytes) == 0;
    const uint64_t shown = outcome.bufferBytes / (wholeMiB ? kKiBBytes * kKiBBytes : kKiBBytes);
    return outcome.bufferMemory + ", " + std::to_string(shown) + (wholeMiB ? " MiB" : " KiB");
}

}  // namespace

void CDepthDlg::StartRun(uint32_t mask)
{
    m_worker.start(
        [this, mask] {
            FileOps& files = m_options.files ? *m_options.files : m_systemFiles;
            TickSource& tick = m_options.tick ? *m_options.tick : m_systemTick;
            const DepthRunEnvironment environment{.files = files,
                                                  .tick = tick,
                                                  .cancel = m_worker.cancelFlag(),
                                                  .warmupSeconds = m_options.warmupSeconds,
                                                  .engineFactory = m_options.engineFactory,
                                                  .tests = m_options.tests,
                                                  .probeStack = m_options.probeStack,
                                                  .sleepInhibitor = m_options.sleepInhibitor};
            m_outcome = RunDepthBenchmark(*this, mask, environment);
        },
        [this] {
            const DepthRunOutcome outcome = std::move(m_outcome);
            m_outcome = DepthRunOutcome{};
            FinishRun(outcome);
        });
}

// The title comes back; a run that tested names what it measured with in
// the report; the box tells of failures, cache verdicts and leftovers.
void CDepthDlg::FinishRun(const DepthRunOutcome& outcome)
{
    setWindowTitle(DepthDialogTitle());
    if (outcome.tested && !outcome.engine.empty()) {
        m_lastRun = DepthReportHeader{m_runDriveText,
                                      m_runSizeText,
                                      m_runSecondsText,
                                      outcome.engine,
                                      BufferText(outcome),
                                      std::to_string(outcome.seed),
                                      QDateTime::currentDateTime()
                                          .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                          .toStdString()};
    }
    emit runEnded();
    if (isVisible() && runResultBoxNeeded(outcome)) openRunResultBox(this, outcome);
}

std::optional<std::string> CDepthDlg::SelectedDriveText()
{
    return m_worker.calls().callFor([this]() -> std::optional<std::string> {
        if (m_driveItemText.empty()) return std::nullopt;
        m_runDriveText = m_driveItemText;
        return m_driveItemText;
    });
}

std::optional<uint32_t> CDepthDlg::SelectedTestSizeMb()
{
    return m_worker.calls().callFor([this]() -> std::optional<uint32_t> {
        if (m_comboSize.currentIndex() < 0) return std::nullopt;
        m_runSizeText = m_comboSize.currentText().toStdString();
        return m_comboSize.currentData().toUInt();
    });
}

std::optional<uint32_t> CDepthDlg::SelectedSeconds()
{
    return m_worker.calls().callFor([this]() -> std::optional<uint32_t> {
        if (m_comboSeconds.currentIndex() < 0) return std::nullopt;
        m_runSecondsText = m_comboSeconds.currentText().toStdString();
        return m_comboSeconds.currentData().toUInt();
    });
}

void CDepthDlg::EnableControls(bool enable)
{
    m_worker.calls().call([this, enable] { SetControlsEnabled(enable); });
}

// "VELMORA - RND4K Q32T1 Read (5/8)" while the test runs.
void CDepthDlg::TestStarting(const std::string& name, int number, int count)
{
    m_worker.calls().call([&] {
        setWindowTitle(QStringLiteral("%1 - %2 (%3/%4)")
                           .arg(QString::fromLatin1(kProgramTitle), QString::fromStdString(name))
                           .arg(number)
                           .arg(count));
    });
}

// Stored and shown on the window's thread, so the figure shows at once.
void CDepthDlg::TestFinished(const DepthTestRecord& record)
{
    m_worker.calls().call([&] {
        Score* score = ScoreOf(record.score);
        if (!score || isComposite(*score->row)) return;
        score->figures = record.figures;
        ShowFigure(*score);
    });
}

}  // namespace velmora
