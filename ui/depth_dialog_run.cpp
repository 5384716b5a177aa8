// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The run side of the queue-depth dialog: the request a press takes from the
// drive and the lists, the run on the worker, the window as the run's host,
// and the end of a run.

#include <bit>

#include <QDateTime>

#include "engine/platform/byte_units.h"
#include "engine/platform/tick_source.h"
#include "kinds/depth/depth_json.h"
#include "output/json/run_json.h"
#include "ui/depth_dialog.h"
#include "ui/depth_dialog_tables.h"
#include "ui/interval_hint.h"
#include "ui/size_list.h"
#include "ui/window_history.h"

namespace velmora {

namespace {

// "huge pages, 8 MiB": the memory the transfers were made from.
std::string bufferText(const DepthRunOutcome& outcome)
{
    const bool wholeMiB = outcome.bufferBytes % kMiB == 0;
    const uint64_t shown = outcome.bufferBytes / (wholeMiB ? kMiB : kKiB);
    return outcome.bufferMemory + ", " + std::to_string(shown) + (wholeMiB ? " MiB" : " KiB");
}

}  // namespace

void DepthDialog::startRun(uint32_t mask)
{
    if (!mayStartRun()) return;
    const RunRequest request = takeRequest();
    m_runSettings = takeSettings(mask);
    m_runHeader = DepthReportHeader{};
    m_runHeader.driveRoot = request.driveRoot.value_or("");
    m_runHeader.sizeText = m_comboSize.currentText().toStdString();
    m_runHeader.secondsText = m_comboSeconds.currentText().toStdString();
    if (m_runSettings.steadyState) {
        m_runHeader.runsText =
            "in rounds until steady (SNIA PTS), at most 25, the steady "
            "rounds' average shown";
        if (m_runSettings.precondition)
            m_runHeader.runsText += "; preconditioned, the drive not purged";
    } else if (m_runSettings.untilStablePercent) {
        m_runHeader.runsText = "until stable within ±" +
                               std::to_string(*m_runSettings.untilStablePercent) +
                               "%, at most 9 per test, the median shown";
    } else if (m_runSettings.runsPerTest > 1) {
        m_runHeader.runsText =
            std::to_string(m_runSettings.runsPerTest) + " per test, the median shown";
    }
    if (m_runSettings.mixReadPercent) m_runHeader.mixText = m_comboMix.currentText().toStdString();
    ++m_runNumber;
    // Each test is its warm-up and its time, as often as it is measured.
    const int tests = std::popcount(m_runSettings.mask);
    m_progress.beginTests(
        tests, int64_t{1000} * (m_runSettings.warmupSeconds + m_runSettings.seconds.value_or(0)) *
                   m_runSettings.runsPerTest);
    startOnWorker<DepthRunOutcome>(
        [this, request] {
            FileOps& files = m_options.files ? *m_options.files : m_systemFiles;
            TickSource& tick = m_options.tick ? *m_options.tick : m_systemTick;
            DepthRunEnvironment environment{
                frameSetting(files, tick, m_options.probeStack, m_options.sleepInhibitor)};
            environment.engineFactory = m_options.engineFactory;
            environment.tests = m_options.tests;
            return runDepthBenchmark(*this, request, m_runSettings, environment);
        },
        [this](DepthRunOutcome& outcome) { finishRun(outcome); });
}

// The drive the main window had selected when this one opened, and what the
// lists show when a test is pressed.
RunRequest DepthDialog::takeRequest() const
{
    RunRequest request;
    if (const DriveItem* drive = currentDrive()) request.driveRoot = drive->rootPath;
    return request;
}

// The Mix tests' share of reads only where the press runs Mix tests.
DepthSettings DepthDialog::takeSettings(uint32_t mask) const
{
    DepthSettings settings;
    settings.sizeMb = selectedValue(m_comboSize);
    settings.seconds = selectedValue(m_comboSeconds);
    settings.warmupSeconds = m_options.warmupSeconds;
    settings.mask = mask;
    if (mask & kMaskDepthMix) settings.mixReadPercent = selectedValue(m_comboMix).value_or(70);
    const uint32_t runs = selectedValue(m_comboRuns).value_or(1);
    if (runs == kRunsUntilStable) {
        settings.untilStablePercent = kDefaultStablePercent;
    } else if (runs == kRunsSteadyState || runs == kRunsSteadyPreconditioned) {
        settings.steadyState = true;
        settings.precondition = runs == kRunsSteadyPreconditioned;
    } else {
        settings.runsPerTest = runs;
    }
    return settings;
}

// A run that tested names what it measured with in the report, and is kept
// in the history with it.
void DepthDialog::finishRun(DepthRunOutcome& outcome)
{
    markRunning({});
    m_progress.endRun(outcome.tested && !outcome.cancelled && !outcome.hasErrors());
    if (!outcome.tested || outcome.engine.empty()) return;
    m_reportedRun = m_runNumber;
    m_lastRun = m_runHeader;
    m_lastRun.storage = describeStack(outcome.storage);
    m_lastRun.engine = outcome.engine;
    m_lastRun.bufferMemory = bufferText(outcome);
    m_lastRun.seed = std::to_string(outcome.seed);
    m_lastRun.date =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    for (Score& score : m_scores) showFigure(score);  // figures of earlier runs now show as stale
    showChart();
    const QString intervals =
        intervalsNotice(intervalLines(),
                        m_runSettings.steadyState ? Repeats::Rounds : Repeats::Runs);
    if (!intervals.isEmpty())
        outcome.notices.insert(outcome.notices.begin(), intervals.toStdString());
    if (m_runSettings.steadyState) showRounds();
    const DepthJson json(m_runSettings, outcome);
    m_lastJson = runJson(outcome.driveRoot, outcome, json);
    keepRunInHistory(m_options.sustained.history.storePath, outcome, json, buildCurrentReport());
}

QString DepthDialog::idleTitle() const
{
    return depthDialogTitle();
}

void DepthDialog::enableControls(bool enable)
{
    enableControlsFromRun(enable);
}

// "VELMORA - RND4K Q32T1 Read (5/8)" while the test runs.
void DepthDialog::testStarting(const std::string& name, int number, int count)
{
    showTestStarting(name, number, count);
    windowCalls().call([&] {
        markRunning(name);
        m_progress.testStarting(QString::fromStdString(name), number);
    });
}

// The button of the test `name` names ("RND4K Q32T1 Read, run 2 of 3") is
// marked, the others not; none for an empty name.
void DepthDialog::markRunning(const std::string& name)
{
    for (Score& score : m_scores) {
        const std::string caption(score.row->caption);
        const bool running = !isComposite(*score.row) && !name.empty() &&
                             name.compare(0, caption.size(), caption) == 0 &&
                             (name.size() == caption.size() || name[caption.size()] == ',');
        score.button->setRunning(running);
    }
}

// Stored and shown on the window's thread, so the figure shows at once.
void DepthDialog::testFinished(const DepthTestRecord& record)
{
    windowCalls().call([&] {
        Score* score = scoreOf(record.score);
        if (!score || isComposite(*score->row)) return;
        score->figures = record.figures;
        score->runs = record.runs;
        score->steady = record.steady;
        score->cache = record.cache;
        score->run = m_runNumber;
        showFigure(*score);
        showChart();
    });
}

// The latest run's tests that went in rounds, each drawn round by round.
void DepthDialog::showRounds()
{
    std::vector<ChartedRounds> tests;
    for (const Score& score : m_scores) {
        if (!score.steady || score.run != m_runNumber) continue;
        tests.push_back({QString::fromUtf8(score.row->caption.data(),
                                           static_cast<qsizetype>(score.row->caption.size())),
                         figureValues(score.runs, &DepthFigures::iops), *score.steady});
    }
    if (tests.empty()) return;
    if (!m_roundsDlg) m_roundsDlg = std::make_unique<RoundsDialog>(this);
    m_roundsDlg->setTests(std::move(tests));
    m_roundsDlg->show();
}

}  // namespace velmora
