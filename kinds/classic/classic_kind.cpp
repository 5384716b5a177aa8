// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "kinds/classic/classic_kind.h"

#include <bit>

#include "engine/platform/byte_units.h"
#include "kinds/classic/classic_intervals.h"
#include "kinds/classic/classic_json.h"
#include "kinds/classic/cli_host.h"
#include "kinds/classic/result_lines.h"
#include "kinds/classic/test_names.h"
#include "kinds/list_choices.h"
#include "kinds/repeat_settings.h"
#include "output/report.h"

namespace velmora {

namespace {

// The classic run as the runner makes it: the scores in memory, the result
// lines and the report.
class ClassicRun final : public KindRunOf<ClassicSettings, RunOutcome> {
public:
    // Describes the classic run to the runner: the run itself, and the tables of its options,
    // figures and help. The options' apply functions fill a ClassicSettings; run() then leaves the
    // records in m_outcome and the scores in m_host, and both the JSON and the printed text are
    // made from these two, so it has to come first. m_json keeps references to both, and m_host is
    // declared before it so that it is built first and destroyed last.
    ClassicRun(const ClassicSettings& settings, const KindRunContext& context)
        : KindRunOf(settings, context),
          m_host(settings.unitsOpsPerMin, context.progress),
          m_json(m_settings, m_outcome, m_host)
    {
    }

    const RunJsonParts& json() const override { return m_json; }
    void run(const std::string& driveRoot) override
    {
        const RunEnvironment environment{frameSetting(), m_context.copySeconds};
        m_outcome = runBenchmark(m_host, {driveRoot}, m_settings, environment);
    }
    void printText(std::ostream& out, std::ostream& lines) const override
    {
        for (const TestRecord& record : m_outcome.tests)
            lines << testResultLine(record, m_host) << '\n';
        // Flushed before the report is written, so that the lines come first where both streams
        // end in the same terminal.
        lines.flush();
        std::vector<const TestRecord*> records;
        // The pointers lead into m_outcome.tests, which must not change until the interval lines
        // are made.
        for (const TestRecord& record : m_outcome.tests) records.push_back(&record);
        out << withNewlines(buildReport(reportFiguresOf(m_host), m_outcome.driveRoot,
                                        sizeText(m_settings), copySizeText(m_settings)) +
                            reportIntervalLines(classicIntervals(records)));
    }
    size_t testsSelected() const override
    {
        // Each bit counts as one test, so three bits set within kMaskAll give 3; bits outside it
        // are dropped first.
        return static_cast<size_t>(std::popcount(m_settings.mask & kMaskAll));
    }
    size_t testsRecorded() const override { return m_outcome.tests.size(); }

private:
    // Mutable because CliHost's getters are not const while printText() is.
    mutable CliHost m_host;  // its scores are read while the report is made
    ClassicJson m_json;
};

// parseTestList() has a second parameter, and a default argument is not part of a function's type;
// this wrapper gives the option table a function of the text alone.
std::optional<uint32_t> classicTestsOf(std::string_view text)
{
    return parseTestList(text);
}

// Returns the message on failure and nullopt on success. The value is checked before anything is
// stored, so a refused one leaves the settings as they were: "--units" with "mb" gives "--units
// must be ops or kbps".
UsageError applyUnits(const KindSetting& setting, KindSettings& settings, std::string_view value)
{
    if (value != "ops" && value != "kbps")
        return std::string(setting.option) + " must be ops or kbps";
    recordOf<ClassicSettings>(settings).unitsOpsPerMin = value == "ops";
    return std::nullopt;
}

std::string sizeHelp(const KindSettings& defaults)
{
    return sizeChoicesHelp(recordOf<ClassicSettings>(defaults).sizeMb.value_or(0));
}

std::string copySizeHelp(const KindSettings& defaults)
{
    // The setting is in bytes, but the option takes MB. The division drops any remainder, so a
    // default below one kMiB would show as 0.
    return "file size of the variable copy test (default " +
           std::to_string(recordOf<ClassicSettings>(defaults).copySizeBytes.value_or(0) / kMiB) +
           "):\n" + choiceValuesText(copySizeChoices());
}

// "all (default), disk, copy": the composites' tokens, ALL first; then the
// single tests' in run order. The words around them are one text, not short
// pieces the compiler writes into the code, where a packaging check reads
// " (defaul" as a misspelling.
std::string testsHelp(const KindSettings&)
{
    std::string first;
    std::string others;
    for (const TestRow& row : classicTests()) {
        if (!isComposite(row)) continue;
        // An empty `first` means no composite has been seen yet, so the table's order decides
        // which one the help names as the default.
        if (first.empty()) {
            first = row.token;
        } else {
            others += ", " + std::string(row.token);
        }
    }
    std::string singles;
    for (const TestRow* row : singleTestsInRunOrder(classicTests())) {
        if (!singles.empty()) singles += ", ";
        singles += row->token;
    }
    std::string text = "{first} (default){others}, or a comma list of\n{singles}";
    // Each placeholder is replaced once and has to be in the text: for a missing one find() gives
    // npos, and replace() then throws std::out_of_range.
    for (const auto& [placeholder, value] :
         {std::pair<std::string_view, std::string>{"{first}", first},
          {"{others}", others},
          {"{singles}", singles}})
        text.replace(text.find(placeholder), placeholder.size(), value);
    return text;
}

// The jsonKey names here match the members ClassicJson::writeRequest() writes, so a renaming has
// to be made in both places. The two sizes set inKey, while the test list and the units do not.
// They also carry the window's list and default index.
const KindSetting kSettings[] = {
    {.option = "--size",
     .valueName = "MB",
     .jsonKey = "sizeMb",
     .inKey = true,
     .windowList = kTestSizes,
     .windowDefault = kDefaultTestSizeIndex,
     .apply = applyChoice<&ClassicSettings::sizeMb, sizeChoices, &ListChoice::value>,
     .helpText = sizeHelp},
    {.option = "--copy-size",
     .valueName = "MB",
     .jsonKey = "copySizeBytes",
     .inKey = true,
     .windowList = kCopySizes,
     .windowDefault = kDefaultCopySizeIndex,
     .apply = applyChoice<&ClassicSettings::copySizeBytes, copySizeChoices, &ListChoice::bytes>,
     .helpText = copySizeHelp},
    {.option = "--tests",
     .valueName = "LIST",
     .jsonKey = "selected",
     .apply = applyTestList<&ClassicSettings::mask, classicTestsOf>,
     .helpText = testsHelp},
    {.option = "--units",
     .valueName = "ops|kbps",
     .help = "the copy figure the copy scores show, and so the ALL\n"
             "composite: operations per minute (default) or KB/s",
     .jsonKey = "units",
     .apply = applyUnits},
    runsSetting<&ClassicSettings::runsPerTest>(),
    untilStableSetting<&ClassicSettings::untilStablePercent>(),
};

// A copy test's figures are its pair, a drive test's its score.
const KindFigure kFigures[] = {
    {.figure = "kbPerSec", .unit = "KB/s", .label = "KB/s", .byTest = "pairs"},
    {.figure = "opsPerMin", .unit = "ops/min", .label = "ops/min", .byTest = "pairs"},
    {.figure = "kbPerSec", .unit = "KB/s", .label = "KB/s", .byTest = "scores", .whole = true},
};

// Stands below kSettings and kFigures because it refers to them. The usage and output texts are
// written by hand, so a new option in kSettings, or a change to the result lines or the report,
// has to be carried over here.
const RunKind kClassic{
    .profile = "classic",
    .unnamedInJson = true,
    .caption = QT_TRANSLATE_NOOP("velmora::HistoryDialog", "Classic"),
    .usage =
        "[--drive DIR] [--size MB] [--copy-size MB] [--tests LIST]\n"
        "[--units ops|kbps] [--runs N | --until-stable [PCT]]\n"
        "[--json] [--list-drives]",
    .profileHelp = "the classic tests (default)",
    .outputHelp =
        "Output: the 13-line report on stdout. Before it, stderr gets one line per test\n"
        "that ran, e.g. \"Write 123456 KB/s\" or \"2K 18000 ops/min 400 KB/s\", with\n"
        "\" (cache not bypassed: REASON)\" or \" (cache unverified: REASON)\" where the\n"
        "figure may not be the drive's (see docs/cache-verdicts.md). With\n"
        "--json, stdout gets the JSON object instead (also when the work directory\n"
        "could not be made) and these lines are left out. When stderr is a terminal,\n"
        "it also shows the test running and its place, e.g. \"Random Read (3/8)\".\n"
        "With --runs or --until-stable each figure is the median of its test's runs, and\n"
        "the report's 13 lines are followed by each repeated figure's 95% interval.",
    .settings = kSettings,
    .figures = kFigures,
    .defaults = defaultSettings<ClassicSettings>,
    .makeRun = makeKindRun<ClassicRun, ClassicSettings>,
};

}  // namespace

// Gives out the one kClassic object; ClassicJson::profile() takes its name from here too, so the
// profile's name is set in a single place.
const RunKind& classicKind()
{
    return kClassic;
}

ClassicWindowSettings classicWindowSettings()
{
    // Both options have to stay in kSettings under exactly these names, since the lookups' results
    // are dereferenced as they come.
    return {*kClassic.setting("--size"), *kClassic.setting("--copy-size")};
}

}  // namespace velmora
