// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "kinds/depth/depth_kind.h"

#include <bit>

#include "engine/depth/depth_run.h"
#include "kinds/depth/depth_json.h"
#include "kinds/depth/depth_names.h"
#include "kinds/depth/depth_table.h"
#include "kinds/list_choices.h"
#include "kinds/progress_host.h"
#include "kinds/repeat_settings.h"

namespace velmora {

namespace {

// Declares the queue-depth kind of run as data, and carries out one such run. The kSettings
// entries turn option text into a DepthSettings record, settle widens its test mask for a mix, and
// makeRun makes a DepthRun of it. run() fills m_outcome, which the JSON parts, the printed text
// and the count of recorded tests all read, so it has to come before them. kDepth ties the tables
// and functions together, and the functions at the end hand out it and some of its settings.
class DepthRun final : public KindRunOf<DepthSettings, DepthRunOutcome> {
public:
    // m_json takes its own copy of the settings but only a reference to m_outcome. Both are
    // members of the base, which is built before m_host and m_json, so they exist when m_json is
    // made.
    DepthRun(const DepthSettings& settings, const KindRunContext& context)
        : KindRunOf(settings, context), m_host(context.progress), m_json(m_settings, m_outcome)
    {
    }

    const RunJsonParts& json() const override { return m_json; }
    void run(const std::string& driveRoot) override
    {
        DepthRunEnvironment environment{frameSetting()};
        environment.engine = m_context.depthEngine;
        // The result is assigned into the existing m_outcome, so the reference in m_json stays
        // good and sees the new tests.
        m_outcome = runDepthBenchmark(m_host, {driveRoot}, m_settings, environment);
    }
    void printText(std::ostream& out, std::ostream& lines) const override
    {
        for (const DepthTestRecord& record : m_outcome.tests)
            lines << depthResultLine(record) << '\n';
        // Flushed before the table is written, so that the result lines come first when both
        // streams end at the same terminal.
        lines.flush();
        // The Mix columns depend on whether a share was given, not on its value: --mix 0 shows
        // them too.
        out << depthTableText(m_outcome, m_settings.mixReadPercent.has_value());
    }
    size_t testsSelected() const override
    {
        // Counts rows, not tests: Read and Write have separate mask bits, so one test chosen by
        // its token counts as two.
        return static_cast<size_t>(std::popcount(m_settings.mask));
    }
    size_t testsRecorded() const override { return m_outcome.tests.size(); }

private:
    ProgressHost<DepthRunHost> m_host;
    DepthJson m_json;
};

// The parameter is unused but needed to fit the helpText pointer. The names come from the test
// table, so a test added there appears in the help by itself.
std::string testsHelp(const KindSettings&)
{
    return "depth: default (the first four), all, or a comma list of\n" + depthTokensText(60, "") +
           "\n(Read and Write; -read or -write after a name, e.g.\n"
           "rnd4k-q1t1-read, for one direction)";
}

// With --mix, each listed test's Mix row runs too.
void settle(KindSettings& settings)
{
    // Needs both --depth-tests and --mix applied first, because applyTestList overwrites the mask
    // and would drop the Mix rows added here. One direction is enough to bring in the Mix row:
    // rnd4k-q1t1-read with --mix 70 runs Read and Mix of that test. A second call adds nothing
    // new.
    DepthSettings& depth = recordOf<DepthSettings>(settings);
    if (depth.mixReadPercent) depth.mask |= depthMixMaskOf(depth.mask);
}

// How long each test is timed after its warm-up; value in seconds.
constexpr SizeChoice kSecondsList[] = {
    {"1s", 1}, {"3s", 3}, {"5s", 5}, {"10s", 10}, {"20s", 20}, {"30s", 30}, {"60s", 60},
};
// The Mix tests' share of reads; value in percent.
constexpr SizeChoice kMixList[] = {
    {"R90/W10", 90}, {"R70/W30", 70}, {"R50/W50", 50}, {"R30/W70", 30}, {"R10/W90", 10},
};

// windowDefault is an index from 0, not a value: 2 in kSecondsList is 5 s and 1 in kMixList is
// R70/W30, so an entry inserted before it moves the default. Each jsonKey has to match the member
// that DepthJson::writeRequest writes. --depth-tests has no inKey, so runs that differ only in the
// chosen tests still share a comparison key.
const KindSetting kSettings[] = {
    // 1000MB in the window: large enough that a drive's own cache does not hold it.
    {.option = "--size",
     .valueName = "MB",
     .jsonKey = "sizeMb",
     .inKey = true,
     .windowList = kTestSizes,
     .windowDefault = 11,
     .apply = applyChoice<&DepthSettings::sizeMb, sizeChoices, &ListChoice::value>,
     .helpText =
         [](const KindSettings& defaults) {
             return sizeChoicesHelp(recordOf<DepthSettings>(defaults).sizeMb.value_or(0));
         }},
    {.option = "--seconds",
     .valueName = "S",
     .help = "depth: each test's timed interval, {range} (default {default})",
     .jsonKey = "seconds",
     .inKey = true,
     .range = {1, 3600, "a whole number of seconds"},
     .windowList = kSecondsList,
     .windowDefault = 2,
     .apply = applyNumber<&DepthSettings::seconds>,
     .shown = shownNumber<&DepthSettings::seconds>},
    {.option = "--warmup",
     .valueName = "S",
     .help = "depth: its uncounted warm-up before, {range} (default {default})",
     .jsonKey = "warmupSeconds",
     .inKey = true,
     .range = {0, 600, "a whole number of seconds"},
     .apply = applyNumber<&DepthSettings::warmupSeconds>,
     .shown = shownNumber<&DepthSettings::warmupSeconds>},
    {.option = "--depth-tests",
     .valueName = "LIST",
     .jsonKey = "selected",
     .apply = applyTestList<&DepthSettings::mask, parseDepthTestList>,
     .helpText = testsHelp},
    {.option = "--mix",
     .valueName = "PCT",
     .help = "depth: a Mix column too, PCT% of its transfers reads",
     .jsonKey = "mixReadPercent",
     .inKey = true,
     .range = {0, 100, "a share of reads", "%"},
     .windowList = kMixList,
     .windowDefault = 1,
     .apply = applyNumber<&DepthSettings::mixReadPercent>},
    runsSetting<&DepthSettings::runsPerTest>(),
    untilStableSetting<&DepthSettings::untilStablePercent>(),
    {.option = "--steady-state",
     .help = "depth: each test in rounds of S seconds until its IOPS are steady\n"
             "(SNIA PTS 2.0.2: over the last 5 rounds the range within 20% and the\n"
             "best-fit line within 10% of their average), at most 25 rounds; its\n"
             "figures the average of those 5 rounds",
     .jsonKey = "steadyState",
     .inKey = true,
     .excludes = "--runs",
     .bothSay = "both say how often each test is measured",
     .apply = applySwitch<&DepthSettings::steadyState>},
    {.option = "--precondition",
     .help = "depth: first write the work file whole twice in 128 KiB transfers\n"
             "(the drive is not purged)",
     .jsonKey = "precondition",
     .inKey = true,
     .apply = applySwitch<&DepthSettings::precondition>},
};

// The names are keys that setFigures writes, and the same four that setIntervalsOf gives intervals
// for, so a change to one list concerns the others. The latencies turn higherIsBetter off; the
// first two leave it at its default.
const KindFigure kFigures[] = {
    {.figure = "mbPerSec", .unit = "MB/s", .label = "MB/s"},
    {.figure = "iops", .unit = "IOPS", .label = "IOPS"},
    {.figure = "p50LatencyUs", .unit = "µs", .label = "p50 µs", .higherIsBetter = false},
    {.figure = "p99LatencyUs", .unit = "µs", .label = "p99 µs", .higherIsBetter = false},
};

// defaults, settle and makeRun must agree on DepthSettings: recordOf casts the settings to that
// record type without a check at run time.
const RunKind kDepth{
    .profile = "depth",
    .caption = QT_TRANSLATE_NOOP("velmora::HistoryDialog", "Queue depth"),
    .usage =
        "[--drive DIR] [--size MB] [--seconds S]\n"
        "[--warmup S] [--depth-tests LIST] [--mix PCT]\n"
        "[--runs N | --until-stable [PCT] | --steady-state] [--precondition]\n"
        "[--json]",
    .profileHelp =
        "the queue-depth tests:\n"
        "transfers kept in flight (Q per thread, T threads) for a\n"
        "fixed time, in MB/s (10^6 bytes per second), IOPS and\n"
        "completion latency percentiles",
    .outputHelp =
        "With --profile depth: a table on stdout, one row per test, with MB/s (10^6\n"
        "bytes per second), IOPS and the 99th percentile completion latency (µs) for\n"
        "Read, Write and, with --mix, Mix; the engine (io_uring, or threads where the\n"
        "kernel refuses io_uring) is named under it. --json gives every figure, the\n"
        "engine, the random seed and the buffer memory (huge or small pages).",
    .settings = kSettings,
    .figures = kFigures,
    .defaults = defaultSettings<DepthSettings>,
    .settle = settle,
    .makeRun = makeKindRun<DepthRun, DepthSettings>,
};

}  // namespace

const RunKind& depthKind()
{
    return kDepth;
}

DepthWindowSettings depthWindowSettings()
{
    // Each option named here must be in kSettings, since the lookups are dereferenced at once. The
    // braces fill DepthWindowSettings by position and its members share one type, so a swapped
    // pair would still compile; keep the order size, seconds, mix, runs.
    return {*kDepth.setting("--size"), *kDepth.setting("--seconds"), *kDepth.setting("--mix"),
            *kDepth.setting("--runs")};
}

}  // namespace velmora
