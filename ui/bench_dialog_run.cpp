// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The run side of the main dialog: the request a press takes from the
// lists, the run on the worker, and the window as the run's host.

#include "engine/platform/tick_source.h"
#include "output/json/classic_json.h"
#include "output/report.h"
#include "ui/bench_dialog.h"
#include "ui/dialog_tables.h"
#include "ui/size_list.h"
#include "ui/window_history.h"

namespace velmora {

void BenchDialog::startRun(uint32_t mask)
{
    if (isBusy()) return;
    m_selectionMask = mask;
    const RunRequest request = takeRequest(mask);
    startOnWorker<RunOutcome>(
        [this, request] {
            FileOps& files = m_options.files ? *m_options.files : m_systemFiles;
            TickSource& tick = m_options.tick ? *m_options.tick : m_systemTick;
            RunEnvironment environment{
                {files, tick, cancelFlag(), m_options.probeStack, m_options.sleepInhibitor},
                m_options.copySeconds,
                m_options.tests};
            return runBenchmark(*this, request, environment);
        },
        [this](RunOutcome& outcome) { keepRun(outcome); });
}

void BenchDialog::keepRun(RunOutcome& outcome)
{
    const ClassicJsonRequest request{selectedValue(m_comboSize).value_or(0),
                                     m_comboSize.currentText().toStdString(),
                                     selectedValue(m_comboCopySize).value_or(0),
                                     m_comboCopySize.currentText().toStdString(),
                                     m_radioOpsPerMin.isChecked(),
                                     m_selectionMask};
    keepRunInHistory(m_options.depth.sustained.history.storePath, outcome,
                     ClassicJson(request, outcome, *this), withNewlines(buildCurrentReport()));
}

// What the lists show when a test is pressed.
RunRequest BenchDialog::takeRequest(uint32_t mask) const
{
    RunRequest request;
    if (const DriveItem* drive = m_comboDrive.currentDrive()) request.driveRoot = drive->rootPath;
    request.sizeMb = selectedValue(m_comboSize);
    request.copySizeBytes = selectedValue(m_comboCopySize);
    request.selectionMask = mask;
    return request;
}

void BenchDialog::stopAndClose()
{
    if (stopRun() && !isVisible()) return;  // already on its way out
    accept();
}

QString BenchDialog::idleTitle() const
{
    return QString::fromLatin1(kProgramTitle);
}

// The units are read when the copy tests start, so a click during the drive
// tests still counts.
bool BenchDialog::unitsOpsPerMin()
{
    return windowCalls().callFor([this] {
        m_runCopyOpsPerMin = m_radioOpsPerMin.isChecked();
        return m_runCopyOpsPerMin;
    });
}

void BenchDialog::enableControls(bool enable)
{
    enableControlsFromRun(enable);
}

int32_t BenchDialog::getValue(ScoreId id)
{
    return scoreButton(id).getValue();
}

// Stored and repainted on the window's thread, so the score shows at once.
void BenchDialog::setValue(ScoreId id, int32_t value)
{
    windowCalls().call([this, id, value] {
        showRunUnit(id);
        scoreButton(id).setValue(value);
    });
}

void BenchDialog::setPair(ScoreId id, int32_t kbPerSec, int32_t opsPerMin)
{
    windowCalls().call([this, id, kbPerSec, opsPerMin] {
        scoreButton(id).setPair(kbPerSec, opsPerMin);
    });
}

// On the window's thread (the report); the run never reads a pair back.
ScorePair BenchDialog::getPair(ScoreId id)
{
    ScorePair pair;
    scoreButton(id).getPair(&pair.kbPerSec, &pair.opsPerMin);
    return pair;
}

void BenchDialog::testStarting(const std::string& name, int number, int count)
{
    showTestStarting(name, number, count);
}

}  // namespace velmora
