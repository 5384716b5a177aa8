// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The run side of the main dialog: the request a press takes from the
// lists, the run on the worker, and the window as the run's host.

#include "engine/platform/tick_source.h"
#include "ui/bench_dialog.h"
#include "ui/dialog_tables.h"
#include "ui/size_list.h"

namespace velmora {

void BenchDialog::StartRun(uint32_t mask)
{
    if (IsBusy()) return;
    m_selectionMask = mask;
    const RunRequest request = TakeRequest(mask);
    StartOnWorker<RunOutcome>(
        [this, request] {
            FileOps& files = m_options.files ? *m_options.files : m_systemFiles;
            TickSource& tick = m_options.tick ? *m_options.tick : m_systemTick;
            RunEnvironment environment{{files, tick, CancelFlag(), m_options.probeStack, m_options.sleepInhibitor},
                                       m_options.copySeconds,
                                       m_options.tests};
            return RunBenchmark(*this, request, environment);
        },
        [](const RunOutcome&) {});
}

// What the lists show when a test is pressed.
RunRequest BenchDialog::TakeRequest(uint32_t mask) const
{
    RunRequest request;
    if (const DriveItem* drive = m_comboDrive.CurrentDrive()) request.driveRoot = drive->rootPath;
    request.sizeMb = SelectedValue(m_comboSize);
    request.copySizeBytes = SelectedValue(m_comboCopySize);
    request.selectionMask = mask;
    return request;
}

void BenchDialog::StopAndClose()
{
    if (StopRun() && !isVisible()) return;  // already on its way out
    accept();
}

QString BenchDialog::IdleTitle() const
{
    return QString::fromLatin1(kProgramTitle);
}

// The units are read when the copy tests start, so a click during the drive
// tests still counts.
bool BenchDialog::UnitsOpsPerMin()
{
    return WindowCalls().callFor([this] {
        m_runCopyOpsPerMin = m_radioOpsPerMin.isChecked();
        return m_runCopyOpsPerMin;
    });
}

void BenchDialog::EnableControls(bool enable)
{
    EnableControlsFromRun(enable);
}

int32_t BenchDialog::GetValue(ScoreId id)
{
    return scoreButton(id).GetValue();
}

// Stored and repainted on the window's thread, so the score shows at once.
void BenchDialog::SetValue(ScoreId id, int32_t value)
{
    WindowCalls().call([this, id, value] {
        ShowRunUnit(id);
        scoreButton(id).SetValue(value);
    });
}

void BenchDialog::SetPair(ScoreId id, int32_t kbPerSec, int32_t opsPerMin)
{
    WindowCalls().call([this, id, kbPerSec, opsPerMin] { scoreButton(id).SetPair(kbPerSec, opsPerMin); });
}

// On the window's thread (the report); the run never reads a pair back.
ScorePair BenchDialog::GetPair(ScoreId id)
{
    ScorePair pair;
    scoreButton(id).GetPair(&pair.kbPerSec, &pair.opsPerMin);
    return pair;
}

void BenchDialog::TestStarting(const std::string& name, int number, int count)
{
    ShowTestStarting(name, number, count);
}

}  // namespace velmora
