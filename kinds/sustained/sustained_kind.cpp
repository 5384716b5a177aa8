// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "kinds/sustained/sustained_kind.h"

#include "engine/platform/byte_units.h"
#include "engine/platform/printable_text.h"
#include "engine/sustained/sustained_run.h"
#include "kinds/progress_host.h"
#include "kinds/sustained/sustained_json.h"
#include "kinds/sustained/sustained_plot.h"
#include "output/sustained_summary.h"

namespace velmora {

namespace {

// Declares the sustained write as a kind of run: its options, its figures and the class that
// carries it out. The apply functions turn option texts into a SustainedSettings record, and
// makeRun hands that to SustainedRun, which keeps its own copy. run() fills m_outcome, and the
// text, the JSON and the chart are all made from it, so they have content only after run(). The
// kind counts as a single test, recorded once there is at least one sample.
class SustainedRun final : public KindRunOf<SustainedSettings, SustainedRunOutcome> {
public:
    // The base class is constructed first, so m_settings and m_outcome exist when m_json takes
    // them. m_json keeps a reference to m_outcome, not a copy, and so sees the result that run()
    // stores later.
    SustainedRun(const SustainedSettings& settings, const KindRunContext& context)
        : KindRunOf(settings, context), m_host(context.progress), m_json(m_settings, m_outcome)
    {
    }

    const RunJsonParts& json() const override { return m_json; }
    void run(const std::string& driveRoot) override
    {
        SustainedRunEnvironment environment{frameSetting()};
        environment.engine = m_context.depthEngine;
        // Assigns into the existing member, which keeps the reference held by m_json valid.
        m_outcome = runSustainedWrite(m_host, {driveRoot}, m_settings, environment);
    }
    void printText(std::ostream& out, std::ostream&) const override
    {
        out << sustainedSummaryText(m_outcome);
    }
    size_t testsSelected() const override { return 1; }
    size_t testsRecorded() const override { return m_outcome.samples.empty() ? 0 : 1; }
    std::optional<std::string> writeBeside() const override
    {
        // No chart asked for, or no samples to draw, is not an error: the run simply leaves no
        // picture.
        if (m_settings.plotPath.empty() || m_outcome.samples.empty()) return std::nullopt;
        const std::optional<std::string> error = writeSustainedPlot(m_settings.plotPath, m_outcome);
        if (!error) return std::nullopt;
        // The path comes from the command line and may hold control characters, which are escaped
        // before the message can reach a terminal.
        return "cannot write the chart to " + withControlsEscaped(m_settings.plotPath) + ": " +
               *error;
    }

private:
    ProgressHost<SustainedRunHost> m_host;
    SustainedJson m_json;
};

// Stores the amount in bytes. The permitted numbers come from the setting's own range, so changing
// the table entry changes the check as well.
UsageError applyGigabytes(const KindSetting& setting, KindSettings& settings,
                          std::string_view value)
{
    const std::optional<uint32_t> gigabytes = numberInRange(setting, value);
    if (!gigabytes) return rangeError(setting);
    // Widened to 64 bits before multiplying: 4 GiB is already 2^32 bytes, one more than 32 bits
    // can hold, and the top of the range, 4096 GiB, is 2^42.
    recordOf<SustainedSettings>(settings).amountBytes = uint64_t{*gigabytes} * kGiB;
    return std::nullopt;
}

// Checks only the ending, in all lower or all upper case, so "a.PNG" passes and "a.Png" is
// refused. Whether the file can be written shows only in writeBeside, after the run.
UsageError applyPlot(const KindSetting& setting, KindSettings& settings, std::string_view value)
{
    const bool picture = value.ends_with(".png") || value.ends_with(".svg") ||
                         value.ends_with(".PNG") || value.ends_with(".SVG");
    if (!picture) return std::string(setting.option) + " needs a file name ending in .png or .svg";
    recordOf<SustainedSettings>(settings).plotPath = value;
    return std::nullopt;
}

// What to write, in GiB; 0: half the free space above the reserve.
constexpr SizeChoice kAmountList[] = {
    {"", 0},        {"1 GiB", 1},   {"4 GiB", 4},     {"16 GiB", 16},
    {"32 GiB", 32}, {"64 GiB", 64}, {"128 GiB", 128}, {"256 GiB", 256},
};
// The time limit, in seconds.
constexpr SizeChoice kLimitList[] = {
    {"1 min", 60},    {"2 min", 120},   {"5 min", 300},   {"10 min", 600},
    {"20 min", 1200}, {"30 min", 1800}, {"60 min", 3600},
};

// --gigabytes and --percent-free exclude each other, and each entry names the other, so renaming
// one means changing both. A help text with {default} has a shown function beside it to supply the
// value. The members named by jsonKey are the ones SustainedJson::writeRequest writes, so the two
// must stay in step. --plot has no jsonKey and is not marked inKey, as it changes what is drawn
// and not what is measured.
const KindSetting kSettings[] = {
    // The JSON and the key hold the amount the write set out to write, the
    // share of the free space as much as a number of GiB.
    {.option = "--gigabytes",
     .valueName = "N",
     .help = "sustained: write N GiB (default: half the free space above\n"
             "the reserve, at most 64 GiB)",
     .jsonKey = "targetBytes",
     .inKey = true,
     .range = {1, 4096, "a whole number", "GiB"},
     .windowList = kAmountList,
     .excludes = "--percent-free",
     .bothSay = "both say how much to write",
     .apply = applyGigabytes},
    {.option = "--percent-free",
     .valueName = "P",
     .help = "sustained: write P% of the free space above the reserve",
     .range = {1, 100, "a share", "%"},
     .excludes = "--gigabytes",
     .bothSay = "both say how much to write",
     .apply = applyNumber<&SustainedSettings::percentFree>},
    {.option = "--max-seconds",
     .valueName = "S",
     .help = "sustained: end the write after S seconds (default {default})",
     .jsonKey = "maxSeconds",
     .inKey = true,
     .range = {1, 86400, "a whole number of seconds"},
     .windowList = kLimitList,
     .windowDefault = 3,
     .apply = applyNumber<&SustainedSettings::maxSeconds>,
     .shown = shownNumber<&SustainedSettings::maxSeconds>},
    {.option = "--interval-ms",
     .valueName = "MS",
     .help = "sustained: one sample every MS ms, {range} (default {default})",
     .jsonKey = "intervalMs",
     .inKey = true,
     .range = {100, 60000, "a whole number"},
     .apply = applyNumber<&SustainedSettings::intervalMs>,
     .shown = shownNumber<&SustainedSettings::intervalMs>},
    {.option = "--read-back",
     .help = "sustained: then read the file back, sampled the same way",
     .jsonKey = "readBack",
     .inKey = true,
     .apply = applySwitch<&SustainedSettings::readBack>},
    {.option = "--plot",
     .valueName = "FILE",
     .help = "sustained: also draw the chart into FILE (.svg or .png)",
     .apply = applyPlot},
};

// Each name must match a member that SustainedJson::writeRecords puts directly in the run. The
// cache size and the speed after the cache can be null there, when the run found no value for
// them.
const KindFigure kFigures[] = {
    {.figure = "inCacheMbPerSec",
     .unit = "MB/s",
     .label = QT_TRANSLATE_NOOP("velmora::HistoryDialog", "MB/s in the cache")},
    {.figure = "afterCacheMbPerSec",
     .unit = "MB/s",
     .label = QT_TRANSLATE_NOOP("velmora::HistoryDialog", "MB/s after the cache")},
    {.figure = "slowestPercentMbPerSec",
     .unit = "MB/s",
     .label = QT_TRANSLATE_NOOP("velmora::HistoryDialog", "MB/s slowest 1%")},
    {.figure = "cacheBytes",
     .unit = "bytes",
     .label = QT_TRANSLATE_NOOP("velmora::HistoryDialog", "bytes of cache")},
};

// The empty tests member makes the run itself the one test, which is why its name and caption are
// given here. The profile must stay a string literal, since jsonProfile passes on its data() as a
// C string and relies on the terminating zero.
const RunKind kSustained{
    .profile = "sustained",
    .caption = QT_TRANSLATE_NOOP("velmora::HistoryDialog", "Sustained write"),
    .usage =
        "[--drive DIR] [--gigabytes N | --percent-free P]\n"
        "[--max-seconds S] [--interval-ms MS] [--read-back] [--json]\n"
        "[--plot FILE.svg|FILE.png]",
    .profileHelp =
        "the sustained write: transfers of\n"
        "1 MiB, 8 in flight, written on until an amount or a\n"
        "time limit, sampled every interval, to find where the\n"
        "drive's write cache runs out and whether it throttles",
    .oneRun = "the sustained write is one long run, its samples its figures, and is not repeated",
    .settings = kSettings,
    .figures = kFigures,
    .figurePlace = {.tests = "", .testName = "sustained", .testCaption = "Sustained write"},
    .paintCardChart = paintSustainedCardChart,
    .defaults = defaultSettings<SustainedSettings>,
    .makeRun = makeKindRun<SustainedRun, SustainedSettings>,
};

}  // namespace

const RunKind& sustainedKind()
{
    return kSustained;
}

SustainedWindowSettings sustainedWindowSettings()
{
    // setting() returns nullptr for an unknown option and both results are dereferenced at once,
    // so these two names must match entries in kSettings exactly.
    return {*kSustained.setting("--gigabytes"), *kSustained.setting("--max-seconds")};
}

}  // namespace velmora
