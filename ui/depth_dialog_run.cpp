// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The run side of the queue-depth dialog: the request a press takes from the
// drive and the lists, the run on the worker, the window as the run's host,
// and the end of a run.

#include <QDateTime>

#include "engine/platform/tick_source.h"
#include "ui/depth_dialog.h"
#include "ui/depth_dialog_tables.h"
#include "ui/size_list.h"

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

void DepthDialog::StartRun(uint32_t mask)
{
    if (IsBusy()) return;
    const RunRequest request = TakeRequest(mask);
    m_runHeader = DepthReportHeader{};
    m_runHeader.driveRoot = request.driveRoot.value_or("");
    m_runHeader.sizeText = m_comboSize.currentText().toStdString();
    m_runHeader.secondsText = m_comboSeconds.currentText().toStdString();
    StartOnWorker<DepthRunOutcome>(
        [this, request] {
            FileOps& files = m_options.files ? *m_options.files : m_systemFiles;
            TickSource& tick = m_options.tick ? *m_options.tick : m_systemTick;
            DepthRunEnvironment environment{{files, tick, CancelFlag(), m_options.probeStack, m_options.sleepInhibitor}};
            environment.warmupSeconds = m_options.warmupSeconds;
            environment.engineFactory = m_options.engineFactory;
            environment.tests = m_options.tests;
            return RunDepthBenchmark(*this, request, environment);
        },
        [this](const DepthRunOutcome& outcome) { FinishRun(outcome); });
}

// The drive the main window had selected when this one opened, and what the
// lists show when a test is pressed.
RunRequest DepthDialog::TakeRequest(uint32_t mask) const
{
    RunRequest request;
    if (m_drive) request.driveRoot = m_drive->rootPath;
    request.sizeMb = SelectedValue(m_comboSize);
    request.seconds = SelectedValue(m_comboSeconds);
    request.selectionMask = mask;
    return request;
}

// A run that tested names what it measured with in the report.
void DepthDialog::FinishRun(const DepthRunOutcome& outcome)
{
    if (!outcome.tested || outcome.engine.empty()) return;
    m_lastRun = m_runHeader;
    m_lastRun.engine = outcome.engine;
    m_lastRun.bufferMemory = BufferText(outcome);
    m_lastRun.seed = std::to_string(outcome.seed);
    m_lastRun.date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

QString DepthDialog::IdleTitle() const
{
    return DepthDialogTitle();
}

void DepthDialog::EnableControls(bool enable)
{
    EnableControlsFromRun(enable);
}

// "VELMORA - RND4K Q32T1 Read (5/8)" while the test runs.
void DepthDialog::TestStarting(const std::string& name, int number, int count)
{
    ShowTestStarting(name, number, count);
}

// Stored and shown on the window's thread, so the figure shows at once.
void DepthDialog::TestFinished(const DepthTestRecord& record)
{
    WindowCalls().call([&] {
        Score* score = ScoreOf(record.score);
        if (!score || isComposite(*score->row)) return;
        score->figures = record.figures;
        ShowFigure(*score);
    });
}

}  // namespace velmora
