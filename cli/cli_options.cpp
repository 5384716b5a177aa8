// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/cli_options.h"

#include <bit>
#include <charconv>
#include <span>
#include <string_view>

#include "cli/depth_names.h"
#include "cli/list_choices.h"
#include "cli/test_names.h"
#include "engine/depth/depth_run.h"
#include "engine/depth/depth_tests.h"

namespace velmora {

namespace {

// The unsigned decimal number that is the whole of text.
std::optional<uint32_t> wholeNumber(std::string_view text)
{
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Applies one option with its value; returns the usage error, if any.
using UsageError = std::optional<std::string>;
using OptionSetter = UsageError (*)(CliOptions&, const std::string&);

UsageError setDrive(CliOptions& options, const std::string& value)
{
    if (value.empty()) return "--drive needs a directory";
    options.drive = value;
    return std::nullopt;
}

UsageError setSize(CliOptions& options, const std::string& value)
{
    const std::optional<uint32_t> mb = wholeNumber(value);
    const ListChoice* choice = mb ? findChoice(sizeChoices(), *mb) : nullptr;
    if (!choice) return "--size must be one of " + choiceValuesText(sizeChoices()) + " (MB)";
    options.sizeMb = choice->value;
    options.sizeText = choice->text;
    return std::nullopt;
}

UsageError setCopySize(CliOptions& options, const std::string& value)
{
    const std::optional<uint32_t> mb = wholeNumber(value);
    const ListChoice* choice = mb ? findChoice(copySizeChoices(), *mb) : nullptr;
    if (!choice) {
        return "--copy-size must be one of " + choiceValuesText(copySizeChoices()) + " (MB)";
    }
    options.copySizeBytes = choice->bytes;
    options.copySizeText = choice->text;
    return std::nullopt;
}

UsageError setTests(CliOptions& options, const std::string& value)
{
    const std::optional<uint32_t> mask = parseTestList(value);
    if (!mask) return "--tests: unknown test list \"" + value + "\"";
    options.mask = *mask;
    return std::nullopt;
}

UsageError setUnits(CliOptions& options, const std::string& value)
{
    if (value == "ops") {
        options.unitsOpsPerMin = true;
    } else if (value == "kbps") {
        options.unitsOpsPerMin = false;
    } else {
        return "--units must be ops or kbps";
    }
    return std::nullopt;
}

constexpr std::pair<std::string_view, CliProfile> kProfiles[] = {
    {"classic", CliProfile::Classic},
    {"depth", CliProfile::Depth},
    {"sustained", CliProfile::Sustained}};

std::string_view profileName(CliProfile profile)
{
    for (const auto& [name, value] : kProfiles) {
        if (value == profile) return name;
    }
    return "classic";
}

UsageError setProfile(CliOptions& options, const std::string& value)
{
    for (const auto& [name, profile] : kProfiles) {
        if (value != name) continue;
        options.profile = profile;
        return std::nullopt;
    }
    return "--profile must be classic, depth or sustained";
}

// A whole number of seconds from lowest to highest.
UsageError setSecondsIn(uint32_t* seconds, const std::string& value, uint32_t lowest,
                        uint32_t highest, const char* name)
{
    const std::optional<uint32_t> number = wholeNumber(value);
    if (!number || *number < lowest || *number > highest) {
        return std::string(name) + " must be a whole number of seconds from " +
               std::to_string(lowest) + " to " + std::to_string(highest);
    }
    *seconds = *number;
    return std::nullopt;
}

UsageError setSeconds(CliOptions& options, const std::string& value)
{
    return setSecondsIn(&options.seconds, value, 1, 3600, "--seconds");
}

UsageError setWarmup(CliOptions& options, const std::string& value)
{
    return setSecondsIn(&options.warmupSeconds, value, 0, 600, "--warmup");
}

UsageError setDepthTests(CliOptions& options, const std::string& value)
{
    const std::optional<uint32_t> mask = parseDepthTestList(value);
    if (!mask) return "--depth-tests: unknown test list \"" + value + "\"";
    options.depthMask = *mask;
    return std::nullopt;
}

UsageError setMix(CliOptions& options, const std::string& value)
{
    const std::optional<uint32_t> percent = wholeNumber(value);
    if (!percent || *percent > 100) return "--mix must be a share of reads from 0 to 100 (%)";
    options.mixReadPercent = *percent;
    return std::nullopt;
}

UsageError setRuns(CliOptions& options, const std::string& value)
{
    const std::optional<uint32_t> runs = wholeNumber(value);
    if (!runs || *runs < 1 || *runs > kMaxRunsPerTest)
        return "--runs must be a whole number from 1 to " + std::to_string(kMaxRunsPerTest);
    options.runsPerTest = *runs;
    return std::nullopt;
}

UsageError setGigabytes(CliOptions& options, const std::string& value)
{
    const std::optional<uint32_t> gigabytes = wholeNumber(value);
    if (!gigabytes || *gigabytes < 1 || *gigabytes > 4096)
        return "--gigabytes must be a whole number from 1 to 4096 (GiB)";
    options.sustainedBytes = uint64_t{*gigabytes} << 30;
    return std::nullopt;
}

UsageError setPercentFree(CliOptions& options, const std::string& value)
{
    const std::optional<uint32_t> percent = wholeNumber(value);
    if (!percent || *percent < 1 || *percent > 100)
        return "--percent-free must be a share from 1 to 100 (%)";
    options.percentFree = *percent;
    options.sustainedBytes.reset();
    return std::nullopt;
}

UsageError setMaxSeconds(CliOptions& options, const std::string& value)
{
    return setSecondsIn(&options.maxSeconds, value, 1, 86400, "--max-seconds");
}

UsageError setIntervalMs(CliOptions& options, const std::string& value)
{
    const std::optional<uint32_t> ms = wholeNumber(value);
    if (!ms || *ms < 100 || *ms > 60000)
        return "--interval-ms must be a whole number from 100 to 60000";
    options.intervalMs = *ms;
    return std::nullopt;
}

UsageError setReadBack(CliOptions& options, const std::string&)
{
    options.readBack = true;
    return std::nullopt;
}

UsageError setPlot(CliOptions& options, const std::string& value)
{
    const bool picture = value.ends_with(".png") || value.ends_with(".svg") ||
                         value.ends_with(".PNG") || value.ends_with(".SVG");
    if (!picture) return "--plot needs a file name ending in .png or .svg";
    options.plotPath = value;
    return std::nullopt;
}

UsageError setJson(CliOptions& options, const std::string&)
{
    options.json = true;
    return std::nullopt;
}

UsageError setListDrives(CliOptions& options, const std::string&)
{
    options.listDrives = true;
    return std::nullopt;
}

UsageError setRemoveLeftovers(CliOptions& options, const std::string&)
{
    options.removeLeftovers = true;
    return std::nullopt;
}

UsageError setNoSave(CliOptions& options, const std::string&)
{
    options.noSave = true;
    return std::nullopt;
}

UsageError setShowSerial(CliOptions& options, const std::string&)
{
    options.showSerial = true;
    return std::nullopt;
}

UsageError setHistory(CliOptions& options, const std::string&)
{
    options.history = true;
    return std::nullopt;
}

UsageError setShow(CliOptions& options, const std::string& value)
{
    const std::optional<int64_t> id = parseRunId(value);
    if (!id) return "--show needs the id of a kept run (see --history)";
    options.showId = *id;
    return std::nullopt;
}

UsageError setCompare(CliOptions& options, const std::string& value)
{
    options.compare.push_back(value);
    return std::nullopt;
}

UsageError setBaseline(CliOptions& options, const std::string& value)
{
    if (value.empty()) return "--baseline needs a kept run's id or a JSON file";
    options.baseline = value;
    return std::nullopt;
}

UsageError setThreshold(CliOptions& options, const std::string& value)
{
    const std::optional<uint32_t> percent = wholeNumber(value);
    if (!percent || *percent > 1000) return "--threshold must be a whole percentage from 0 to 1000";
    options.thresholdPercent = *percent;
    return std::nullopt;
}

UsageError setAcrossKeys(CliOptions& options, const std::string&)
{
    options.acrossKeys = true;
    return std::nullopt;
}

UsageError setCsv(CliOptions& options, const std::string&)
{
    options.csv = true;
    return std::nullopt;
}

UsageError setHelp(CliOptions& options, const std::string&)
{
    options.help = true;
    return std::nullopt;
}

struct OptionEntry {
    std::string_view name;
    bool takesValue;
    OptionSetter set;
};

constexpr OptionEntry kOptions[] = {
    {"--drive", true, setDrive},
    {"--size", true, setSize},
    {"--copy-size", true, setCopySize},
    {"--tests", true, setTests},
    {"--units", true, setUnits},
    {"--profile", true, setProfile},
    {"--seconds", true, setSeconds},
    {"--warmup", true, setWarmup},
    {"--depth-tests", true, setDepthTests},
    {"--mix", true, setMix},
    {"--runs", true, setRuns},
    {"--gigabytes", true, setGigabytes},
    {"--percent-free", true, setPercentFree},
    {"--max-seconds", true, setMaxSeconds},
    {"--interval-ms", true, setIntervalMs},
    {"--read-back", false, setReadBack},
    {"--plot", true, setPlot},
    {"--json", false, setJson},
    {"--list-drives", false, setListDrives},
    {"--remove-leftovers", false, setRemoveLeftovers},
    {"--no-save", false, setNoSave},
    {"--show-serial", false, setShowSerial},
    {"--history", false, setHistory},
    {"--show", true, setShow},
    {"--compare", true, setCompare},
    {"--baseline", true, setBaseline},
    {"--threshold", true, setThreshold},
    {"--across-keys", false, setAcrossKeys},
    {"--csv", false, setCsv},
    {"--help", false, setHelp},
    {"-h", false, setHelp},
};

const OptionEntry* findOption(std::string_view name)
{
    for (const OptionEntry& option : kOptions) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

CliOptions defaults()
{
    CliOptions options;
    const ListChoice& size = sizeChoices()[defaultSizeIndex()];
    options.sizeMb = size.value;
    options.sizeText = size.text;
    const ListChoice& copySize = copySizeChoices()[defaultCopySizeIndex()];
    options.copySizeBytes = copySize.bytes;
    options.copySizeText = copySize.text;
    options.mask = kMaskAll;
    options.depthMask = kMaskDepthDefault;
    return options;
}

// The options of some profiles only, and the profiles they belong to.
constexpr unsigned bitOf(CliProfile profile)
{
    return 1u << static_cast<unsigned>(profile);
}
constexpr unsigned kClassic = bitOf(CliProfile::Classic);
constexpr unsigned kDepth = bitOf(CliProfile::Depth);
constexpr unsigned kSustained = bitOf(CliProfile::Sustained);

struct ProfileOption {
    std::string_view name;
    unsigned profiles;
};
constexpr ProfileOption kProfileOptions[] = {
    {"--copy-size", kClassic},
    {"--tests", kClassic},
    {"--units", kClassic},
    {"--size", kClassic | kDepth},
    {"--seconds", kDepth},
    {"--warmup", kDepth},
    {"--depth-tests", kDepth},
    {"--mix", kDepth},
    {"--runs", kDepth},
    {"--gigabytes", kSustained},
    {"--percent-free", kSustained},
    {"--max-seconds", kSustained},
    {"--interval-ms", kSustained},
    {"--read-back", kSustained},
    {"--plot", kSustained},
};

// An option given for another profile than the one run: "--seconds needs
// --profile depth" for the classic tests, else "--tests does not apply to
// --profile depth".
std::optional<std::string> profileMismatch(const std::vector<std::string>& given,
                                           CliProfile profile)
{
    for (const std::string& name : given) {
        for (const ProfileOption& option : kProfileOptions) {
            if (name != option.name || (option.profiles & bitOf(profile))) continue;
            if (profile != CliProfile::Classic)
                return name + " does not apply to --profile " + std::string(profileName(profile));
            const auto owner = static_cast<CliProfile>(std::countr_zero(option.profiles));
            return name + " needs --profile " + std::string(profileName(owner));
        }
    }
    return std::nullopt;
}

// "all (default), disk, copy": the composites' tokens, ALL first.
std::string groupTokensText()
{
    std::string text;
    for (const TestRow& row : classicTests()) {
        if (!isComposite(row)) continue;
        text +=
            text.empty() ? std::string(row.token) + " (default)" : ", " + std::string(row.token);
    }
    return text;
}

// "write, read, rread, ...": the single tests' tokens in run order.
std::string singleTokensText()
{
    std::string text;
    for (const TestRow* row : singleTestsInRunOrder(classicTests())) {
        if (!text.empty()) text += ", ";
        text += row->token;
    }
    return text;
}

bool readsHistory(const CliOptions& options)
{
    return options.history || options.showId != 0 || !options.compare.empty();
}

// --baseline, --threshold, --across-keys and --csv belong to --compare; --no-save to a run.
std::optional<std::string> historyMisuse(const CliOptions& options,
                                         const std::vector<std::string>& given)
{
    for (const std::string& name : given) {
        const bool comparing = name == "--baseline" || name == "--threshold" ||
                               name == "--across-keys" || name == "--csv";
        if (comparing && options.compare.empty()) return name + " needs --compare";
        if ((name == "--no-save" || name == "--show-serial") &&
            (readsHistory(options) || options.listDrives || options.removeLeftovers))
            return name + " applies to a run";
    }
    if (!options.compare.empty() && options.compare.size() + (options.baseline ? 1 : 0) < 2)
        return "--compare needs two runs, or one and --baseline";
    if (options.csv && options.json)
        return "--csv and --json are two forms of one output: choose one";
    return std::nullopt;
}

ParsedOptions fail(std::string error)
{
    return ParsedOptions{std::nullopt, std::move(error)};
}

}  // namespace

std::optional<int64_t> parseRunId(std::string_view text)
{
    if (text.starts_with('#')) text.remove_prefix(1);
    int64_t id = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, id);
    if (text.empty() || error != std::errc() || stop != end || id < 1) return std::nullopt;
    return id;
}

ParsedOptions parseCliOptions(const std::vector<std::string>& args)
{
    CliOptions options = defaults();
    std::vector<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.empty() || arg[0] != '-') return fail("unexpected argument \"" + arg + "\"");
        const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        const std::string name = arg.substr(0, equals);
        const OptionEntry* option = findOption(name);
        if (!option) return fail("unknown option \"" + name + "\"");
        std::string value;
        if (equals != std::string::npos) {
            if (!option->takesValue) return fail(name + " takes no value");
            value = arg.substr(equals + 1);
        } else if (option->takesValue) {
            if (i + 1 == args.size()) return fail(name + " needs a value");
            value = args[++i];
        }
        if (UsageError error = option->set(options, value)) return fail(std::move(*error));
        // --compare A B C: the runs go on up to the next option.
        while (name == "--compare" && equals == std::string::npos && i + 1 < args.size() &&
               !args[i + 1].starts_with("--"))
            options.compare.push_back(args[++i]);
        given.push_back(name);
    }
    if (auto misplaced = historyMisuse(options, given)) return fail(std::move(*misplaced));
    if (!options.listDrives && !options.removeLeftovers && !options.help &&
        !readsHistory(options)) {
        if (auto mismatch = profileMismatch(given, options.profile))
            return fail(std::move(*mismatch));
    }
    return ParsedOptions{options, ""};
}

std::string usageText()
{
    return "Usage: velmora-cli [--drive DIR] [--size MB] [--copy-size MB] [--tests LIST]\n"
           "                   [--units ops|kbps] [--json] [--list-drives]\n"
           "       velmora-cli --profile depth [--drive DIR] [--size MB] [--seconds S]\n"
           "                   [--warmup S] [--depth-tests LIST] [--mix PCT] [--runs N]\n"
           "                   [--json]\n"
           "       velmora-cli --profile sustained [--drive DIR] [--gigabytes N | --percent-free "
           "P]\n"
           "                   [--max-seconds S] [--interval-ms MS] [--read-back] [--json]\n"
           "                   [--plot FILE.svg|FILE.png]\n"
           "       velmora-cli --remove-leftovers [--drive DIR]\n"
           "       velmora-cli --history [--drive DIR] [--json]\n"
           "       velmora-cli --show ID [--json]\n"
           "       velmora-cli --compare A B... [--baseline X] [--threshold PCT]\n"
           "                   [--across-keys] [--json | --csv]\n"
           "\n"
           "Runs the VELMORA drive benchmark without a window.\n"
           "\n"
           "  --drive DIR       the directory in which the work directory is made\n"
           "                    (default: the drive list's default entry, see --list-drives)\n"
           "  --size MB         work file size of the drive tests (default " +
           std::to_string(sizeChoices()[defaultSizeIndex()].value) +
           "):\n"
           "                    " +
           choiceValuesText(sizeChoices()) +
           "\n"
           "  --copy-size MB    file size of the variable copy test (default " +
           std::to_string(copySizeChoices()[defaultCopySizeIndex()].value) +
           "):\n"
           "                    " +
           choiceValuesText(copySizeChoices()) +
           "\n"
           "  --tests LIST      " +
           groupTokensText() +
           ", or a comma list of\n"
           "                    " +
           singleTokensText() +
           "\n"
           "  --units ops|kbps  the copy figure the copy scores show, and so the ALL\n"
           "                    composite: operations per minute (default) or KB/s\n"
           "  --profile classic|depth|sustained\n"
           "                    the classic tests (default), or the queue-depth tests:\n"
           "                    transfers kept in flight (Q per thread, T threads) for a\n"
           "                    fixed time, in MB/s (10^6 bytes per second), IOPS and\n"
           "                    completion latency percentiles; or the sustained write: 1 MiB\n"
           "                    transfers, 8 in flight, written on until an amount or a\n"
           "                    time limit, sampled every interval, to find where the\n"
           "                    drive's write cache runs out and whether it throttles\n"
           "  --seconds S       depth: each test's timed interval, 1 to 3600 (default 5)\n"
           "  --warmup S        depth: its uncounted warm-up before, 0 to 600 (default 1)\n"
           "  --depth-tests LIST\n"
           "                    depth: default (the first four), all, or a comma list of\n"
           "                    " +
           depthTokensText(60, std::string(20, ' ')) +
           "\n"
           "                    (Read and Write; -read or -write after a name, e.g.\n"
           "                    rnd4k-q1t1-read, for one direction)\n"
           "  --mix PCT         depth: a Mix column too, PCT% of its transfers reads\n"
           "  --runs N          depth: measure each test N times, 1 to 9 (default 1), and\n"
           "                    show the median; stderr names the runs' MB/s range\n"
           "  --gigabytes N     sustained: write N GiB (default: half the free space above\n"
           "                    the reserve, at most 64 GiB)\n"
           "  --percent-free P  sustained: write P% of the free space above the reserve\n"
           "  --max-seconds S   sustained: end the write after S seconds (default 600)\n"
           "  --interval-ms MS  sustained: one sample every MS ms, 100 to 60000 (default 1000)\n"
           "  --read-back       sustained: then read the file back, sampled the same way\n"
           "  --plot FILE       sustained: also draw the chart into FILE (.svg or .png)\n"
           "  --json            print one JSON object instead of the report\n"
           "  --list-drives     print the drive list, the default marked with '*', and exit\n"
           "  --remove-leftovers\n"
           "                    remove what earlier runs left in the drive's root (they\n"
           "                    were killed, or the power went) and exit: TRUSKEL.XXXXXXXX\n"
           "                    directories of your own, mode 0700, not in use, holding\n"
           "                    nothing but VELMORA.* files; nothing else is touched\n"
           "  --no-save         do not keep this run in the history (nor does\n"
           "                    VELMORA_NO_HISTORY=1 in the environment)\n"
           "  --show-serial     keep the drives' serial numbers in the run's JSON and\n"
           "                    lines (else only a hash of each: a serial identifies a\n"
           "                    person's device)\n"
           "  --history         list the kept runs, newest first (of --drive's directory\n"
           "                    when given): id, date, kind, storage, figures, verdicts\n"
           "  --show ID         print a kept run's report as it was (--json: its JSON)\n"
           "  --compare A B...  each test's figures of the runs side by side, with the\n"
           "                    change against the baseline: A, B, X are ids from\n"
           "                    --history or JSON files of velmora-cli --json.\n"
           "                    JSON files of more than one host (or in more than one\n"
           "                    directory, as results/HOST/RUN.json) without\n"
           "                    --baseline compare as a fleet: grouped by what they\n"
           "                    measured, each host's figures beside the fleet's\n"
           "                    median and spread, a host worse than the median by more\n"
           "                    than PCT% flagged (exit status 3), queue-depth latency\n"
           "                    percentiles of all transfers pooled\n"
           "  --baseline X      compare against X (default: the first run)\n"
           "  --threshold PCT   a figure worse than the baseline's by more than PCT%\n"
           "                    (default 10) is a regression: exit status 3\n"
           "  --across-keys     also compare runs that measured different things\n"
           "  --csv             the fleet comparison as CSV, a row per host and figure\n"
           "  -h, --help        print this text and exit\n"
           "\n"
           "Output: the 13-line report on stdout. Before it, stderr gets one line per test\n"
           "that ran, e.g. \"Write 123456 KB/s\" or \"2K 18000 ops/min 400 KB/s\", with\n"
           "\" (cache not bypassed: REASON)\" or \" (cache unverified: REASON)\" where the\n"
           "figure may not be the drive's (see docs/cache-verdicts.md). With\n"
           "--json, stdout gets the JSON object instead (also when the work directory\n"
           "could not be made) and these lines are left out. When stderr is a terminal,\n"
           "it also shows the test running and its place, e.g. \"Random Read (3/8)\".\n"
           "After the run, stderr gives the drives under the directory (\"drive:\" model,\n"
           "serial hash, firmware, capacity, interface; \"health:\" what the drive reports\n"
           "through udisks2 or smartctl, or why it cannot be read; \"warnings:\"), for the\n"
           "sustained write what the drive's own data-written counter says of it\n"
           "(\"drive-side proof:\"), and the conditions (\"conditions:\" fill level, discard,\n"
           "write cache, the work file's blocks); then what earlier runs left in the\n"
           "drive's root.\n"
           "\n"
           "With --profile depth: a table on stdout, one row per test, with MB/s (10^6\n"
           "bytes per second), IOPS and the 99th percentile completion latency (µs) for\n"
           "Read, Write and, with --mix, Mix; the engine (io_uring, or threads where the\n"
           "kernel refuses io_uring) is named under it. --json gives every figure, the\n"
           "engine, the random seed and the buffer memory (huge or small pages).\n"
           "\n"
           "Every run that tested is kept in the history, $XDG_DATA_HOME/velmora/\n"
           "results.sqlite3 (by default under ~/.local/share), after its output.\n"
           "\n"
           "Exit status: 0 every selected test ran; 1 the run could not test or a test\n"
           "failed (the reason is on stderr); 2 usage error; 3 --compare found a\n"
           "regression or a slow host; 130, 143, 129, 131 or 152\n"
           "after SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGXCPU (128 + the first signal's\n"
           "number), once the current transfer has ended and the work files and directory\n"
           "are removed.\n";
}

}  // namespace velmora
