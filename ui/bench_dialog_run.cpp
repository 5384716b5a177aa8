// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The run side of the main dialog: the request a press takes from the
// lists, the run on the worker, and the window as the run's host.

#include "engine/platform/printable_text.h"
#include "engine/platform/tick_source.h"
#include "kinds/classic/classic_json.h"
#include "output/report.h"
#include "ui/bench_dialog.h"
#include "ui/dialog_tables.h"
#include "ui/interval_hint.h"
#include "ui/size_list.h"
#include "ui/verdict_texts.h"
#include "ui/window_history.h"

namespace velmora {

void BenchDialog::startRun(uint32_t mask)
{
    if (!mayStartRun()) return;
    m_runSettings = takeSettings(mask);
    clearVerdicts(mask);
    const RunRequest request = takeRequest();
    startOnWorker<RunOutcome>(
        [this, request] {
            FileOps& files = m_options.files ? *m_options.files : m_systemFiles;
            TickSource& tick = m_options.tick ? *m_options.tick : m_systemTick;
            RunEnvironment environment{
                frameSetting(files, tick, m_options.probeStack, m_options.sleepInhibitor),
                m_options.copySeconds, m_options.tests};
            return runBenchmark(*this, request, m_runSettings, environment);
        },
        [this](RunOutcome& outcome) { keepRun(outcome); });
}

void BenchDialog::keepRun(RunOutcome& outcome)
{
    for (const TestRecord& record : outcome.tests) m_lastRecords[record.score] = record;
    takeVerdicts(outcome);
    const QString intervals = intervalsNotice(showIntervals());
    if (!intervals.isEmpty())
        outcome.notices.insert(outcome.notices.begin(), intervals.toStdString());
    // The units as the report shows the scores: the switch may change during a run.
    ClassicSettings settings = m_runSettings;
    settings.unitsOpsPerMin = m_radioOpsPerMin.isChecked();
    keepRunInHistory(m_options.depth.sustained.history.storePath, outcome,
                     ClassicJson(settings, outcome, *this), withNewlines(buildCurrentReport()));
}

void BenchDialog::clearVerdicts(uint32_t mask)
{
    for (const TestRow& row : m_options.tests) {
        if (isComposite(row) || (row.maskBit & mask) == 0) continue;
        m_verdicts.erase(row.score);
        showHint(row.score);
    }
}

void BenchDialog::takeVerdicts(const RunOutcome& outcome)
{
    for (const TestRecord& test : outcome.tests) {
        m_verdicts[test.score] = test.cache;
        showHint(test.score);
    }
}

// The cache mark on the button, and the figure's interval and cache verdict
// in its hint and for screen readers.
void BenchDialog::showHint(ScoreId id)
{
    const auto verdict = m_verdicts.find(id);
    const bool known = verdict != m_verdicts.end();
    const bool marked = known && verdict->second.verdict != CacheVerdict::Bypassed;
    ScoreButton& button = scoreButton(id);
    button.setCacheMark(marked);
    QStringList words;
    if (const auto interval = m_intervalHints.find(id);
        interval != m_intervalHints.end() && !interval->second.isEmpty())
        words << interval->second;
    if (marked)
        words << tr("Cache %1: %2")
                     .arg(cacheVerdictText(verdict->second.verdict),
                          reasonText(verdict->second.reason));
    else if (known && verdict->second.provenShare) words << provenText(verdict->second);
    button.setAccessibleDescription(words.join(QStringLiteral(". ")));
    m_tip.addTool(&button, words.join(QLatin1Char('\n')), hintTextColor(), -1, -1);
}

// What the lists show when a test is pressed.
RunRequest BenchDialog::takeRequest() const
{
    RunRequest request;
    if (const DriveItem* drive = m_comboDrive.currentDrive()) request.driveRoot = drive->rootPath;
    return request;
}

ClassicSettings BenchDialog::takeSettings(uint32_t mask) const
{
    ClassicSettings settings;
    settings.sizeMb = selectedValue(m_comboSize);
    settings.copySizeBytes = selectedValue(m_comboCopySize);
    settings.unitsOpsPerMin = m_radioOpsPerMin.isChecked();
    settings.mask = mask;
    settings.runsPerTest = m_repeatPlan.runs;
    settings.untilStablePercent = m_repeatPlan.untilStablePercent;
    return settings;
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
