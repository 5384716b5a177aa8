// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/cli_options.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "kinds/kind_registry.h"
#include "kinds/repeat_settings.h"

namespace velmora {

namespace {

// Applies one option with its value; returns the usage error, if any.
using OptionSetter = UsageError (*)(CliOptions&, const std::string&);

UsageError setDrive(CliOptions& options, const std::string& value)
{
    // An empty value can get this far: parseCliOptions only checks that a value is there, so
    // "--drive=" arrives as an empty string and is refused here.
    if (value.empty()) return "--drive needs a directory";
    options.drive = value;
    return std::nullopt;
}

// "classic, depth or sustained".
std::string profilesText(std::string_view between, std::string_view last)
{
    std::string text;
    const std::vector<const RunKind*>& kinds = registeredKinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        // The last kind gets `last` before it, the others from the second on `between`. With kinds
        // a, b and c and the separators ", " and " or ", i = 1 adds ", " and i = 2 adds " or ",
        // which gives "a, b or c". With two kinds only `last` appears.
        if (i > 0) text += i + 1 == kinds.size() ? last : between;
        text += kinds[i]->profile;
    }
    return text;
}

UsageError setProfile(CliOptions& options, const std::string& value)
{
    const RunKind* kind = findKind(value);
    // The names come from the registry, so the message follows a kind added there without a change
    // here.
    if (!kind) return "--profile must be " + profilesText(", ", " or ");
    options.kind = kind;
    return std::nullopt;
}

// The second parameter is unnamed because a flag has no value: parseCliOptions refuses "--json=x"
// before it calls the setter. It is there only so that the function fits OptionSetter.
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

UsageError setOpenMetrics(CliOptions& options, const std::string& value)
{
    if (value.empty()) return "--openmetrics needs the name of a file";
    options.openMetricsPath = value;
    return std::nullopt;
}

UsageError setCard(CliOptions& options, const std::string& value)
{
    if (value.empty()) return "--card needs the name of a file";
    options.cardPath = value;
    return std::nullopt;
}

UsageError setCardDark(CliOptions& options, const std::string&)
{
    options.cardDark = true;
    return std::nullopt;
}

UsageError setHistory(CliOptions& options, const std::string&)
{
    options.history = true;
    return std::nullopt;
}

UsageError setShow(CliOptions& options, const std::string& value)
{
    // parseRunId yields only ids from 1 up, which leaves 0 in showId free to mean that --show was
    // not given; readsHistory and historyMisuse rely on that.
    const std::optional<int64_t> id = parseRunId(value);
    if (!id) return "--show needs the id of a kept run (see --history)";
    options.showId = *id;
    return std::nullopt;
}

UsageError setCompare(CliOptions& options, const std::string& value)
{
    // Appends where the other setters overwrite, so a repeated --compare adds to the runs already
    // named. Only the first run after the option comes through here; the loop in parseCliOptions
    // appends the rest.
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
    // Both ends are allowed: 0 and 1000 pass, 1001 is refused. On an error thresholdPercent keeps
    // what it had.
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

// One row of the table below. The name includes its dashes and has to match in full. takesValue is
// read before `set` is called: true makes a missing value an error, false makes "--name=x" one, so
// a setter need not check for either.
struct OptionEntry {
    std::string_view name;
    bool takesValue;
    OptionSetter set;
};

// The options every kind of run has and the runner's own; a kind's own are
// its entry's settings.
constexpr OptionEntry kOptions[] = {
    {"--drive", true, setDrive},
    {"--profile", true, setProfile},
    {"--json", false, setJson},
    {"--list-drives", false, setListDrives},
    {"--remove-leftovers", false, setRemoveLeftovers},
    {"--no-save", false, setNoSave},
    {"--show-serial", false, setShowSerial},
    {"--openmetrics", true, setOpenMetrics},
    {"--card", true, setCard},
    {"--card-dark", false, setCardDark},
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

// The result points into the constant table and stays valid for the whole program. On nullptr
// parseCliOptions goes on to kindOptionOf, so a name in this table hides a kind's setting of the
// same name.
const OptionEntry* findOption(std::string_view name)
{
    for (const OptionEntry& option : kOptions) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

// A kind's option as the command line gave it.
struct KindOption {
    // Not necessarily the kind that is run. It serves to check the value early and to name a
    // fitting --profile in kindMismatch; the later steps look the option up again in the kind that
    // is run.
    const RunKind* owner;  // the first kind that has it
    const KindSetting* setting;
    std::string value;
};

// The first kind with a setting of that option.
KindOption kindOptionOf(std::string_view name)
{
    // Registry order decides when several kinds share an option. If none has it, both pointers are
    // null, and parseCliOptions tests `setting` to report an unknown option.
    for (const RunKind* kind : registeredKinds()) {
        if (const KindSetting* setting = kind->setting(name)) return {kind, setting, {}};
    }
    return {nullptr, nullptr, {}};
}

// A value the option's first kind refuses is a usage error where it is given.
UsageError checkKindOption(const KindOption& option)
{
    // The value is tried on throwaway defaults because the kind to run is not settled yet:
    // --profile may still follow on the command line. settingsOf applies the value again to the
    // settings that are kept.
    const std::unique_ptr<KindSettings> scratch = option.owner->defaults();
    return option.setting->apply(*option.setting, *scratch, option.value);
}

// An option of another kind than the one run: "--seconds needs --profile
// depth" for the default kind, else "--tests does not apply to --profile depth",
// with the reason a kind of one run gives where the option would repeat it.
UsageError kindMismatch(const std::vector<KindOption>& given, const RunKind& kind)
{
    const RunKind* defaultKind = registeredKinds().front();
    for (const KindOption& option : given) {
        // Looked up by name in the kind that is run, so an option shared by several kinds passes
        // even if its recorded owner is another one.
        if (kind.setting(option.setting->option)) continue;
        const std::string name(option.setting->option);
        if (&kind != defaultKind) {
            // The kind's oneRun text is added only for a repeat option and only if the kind has
            // such a text; otherwise the message ends after the profile's name.
            const std::string why = isRepeatOption(name) && !kind.oneRun.empty()
                                        ? ": " + std::string(kind.oneRun)
                                        : std::string();
            return name + " does not apply to --profile " + std::string(kind.profile) + why;
        }
        // Reached only for the default kind, which lacks the option, so the owner named here is a
        // different kind.
        return name + " needs --profile " + std::string(option.owner->profile);
    }
    return std::nullopt;
}

// Whether `option` is one of the blank-separated `options`.
bool listed(std::string_view options, std::string_view option)
{
    while (!options.empty()) {
        const size_t blank = options.find(' ');
        // Compares whole words, so "--a" is not found in "--ab". For the options "--x --y" and the
        // option "--y", blank is 3 and "--x" does not match; the rest "--y" has no blank, so
        // substr takes all of it and it matches.
        if (options.substr(0, blank) == option) return true;
        // The last word needs its own case: npos + 1 wraps to 0, so substr would return the same
        // text again and the loop would not end.
        options = blank == std::string_view::npos ? std::string_view() : options.substr(blank + 1);
    }
    return false;
}

// Two options that say one thing: "--gigabytes and --percent-free both say how
// much to write: choose one".
UsageError kindConflict(const std::vector<KindOption>& given, const RunKind& kind)
{
    for (const KindOption& option : given) {
        // Takes the setting of the kind that is run, not the one stored with the option, since
        // that belongs to the first kind having it and may exclude other options.
        const KindSetting* setting = kind.setting(option.setting->option);
        if (!setting || setting->excludes.empty()) continue;
        for (const KindOption& other : given) {
            // It is enough that one of the two settings lists the other: the outer loop reaches
            // the listing one wherever it stands on the command line. The message names that one
            // first and uses its bothSay text.
            if (!listed(setting->excludes, other.setting->option)) continue;
            return std::string(setting->option) + " and " + std::string(other.setting->option) +
                   " " + std::string(setting->bothSay) + ": choose one";
        }
    }
    return std::nullopt;
}

// Without --profile, the kind an option that chooses its kind belongs to.
const RunKind* chosenKind(const std::vector<KindOption>& given)
{
    // Command line order comes before registry order: the first option that some kind marks with
    // choosesKind decides, and later ones are not looked at. An option that several kinds share
    // picks the first of them whose own setting has the mark. With nullptr the caller keeps the
    // default kind.
    for (const KindOption& option : given) {
        for (const RunKind* kind : registeredKinds()) {
            const KindSetting* setting = kind->setting(option.setting->option);
            if (setting && setting->choosesKind) return kind;
        }
    }
    return nullptr;
}

// The kind's settings: its defaults, the options it has applied in order,
// what follows from them together.
std::shared_ptr<const KindSettings> settingsOf(const RunKind& kind,
                                               const std::vector<KindOption>& given)
{
    std::shared_ptr<KindSettings> settings = kind.defaults();
    for (const KindOption& option : given) {
        // Options this kind lacks are skipped. That matters for --history, --help and the other
        // actions that are not runs, for which parseCliOptions leaves out kindMismatch. The result
        // of apply is dropped because checkKindOption has already reported a value that the
        // option's first kind refuses.
        if (const KindSetting* setting = kind.setting(option.setting->option))
            (void)setting->apply(*setting, *settings, option.value);
    }
    // A kind may leave settle unset. It has to follow the loop, or it would work from values that
    // a later option still changes.
    if (kind.settle) kind.settle(*settings);
    return settings;
}

bool readsHistory(const CliOptions& options)
{
    return options.history || options.showId != 0 || !options.compare.empty();
}

// --baseline, --threshold, --across-keys and --csv belong to --compare, all
// but --csv also to a run with --baseline; --no-save, --show-serial and
// --openmetrics to a run; --card to a run or --show.
std::optional<std::string> historyMisuse(const CliOptions& options,
                                         const std::vector<std::string>& given)
{
    // What remains when no other action was asked for. --help is not looked at here, so a command
    // line with --help alone counts as a run in these checks.
    const bool aRun = !readsHistory(options) && !options.listDrives && !options.removeLeftovers;
    for (const std::string& name : given) {
        const bool comparing = name == "--baseline" || name == "--threshold" ||
                               name == "--across-keys" || name == "--csv";
        const bool afterRun = aRun && name != "--csv";
        // "--threshold 5 --baseline 3" passes for a run, as afterRun and the baseline are both
        // there. "--threshold 5" alone gets "needs --compare, or --baseline with a run". --csv has
        // afterRun false, so without --compare it is refused even beside a baseline.
        if (comparing && options.compare.empty() && !(afterRun && options.baseline))
            return name + " needs --compare" + (afterRun ? ", or --baseline with a run" : "");
        if ((name == "--no-save" || name == "--show-serial" || name == "--openmetrics") && !aRun)
            return name + " applies to a run";
        const bool card = name == "--card" || name == "--card-dark";
        if (card && !aRun && options.showId == 0) return name + " applies to a run or --show";
        // An empty path means that --card was not given, since setCard refuses an empty name.
        if (name == "--card-dark" && options.cardPath.empty()) return "--card-dark needs --card";
    }
    // The baseline counts as one run: "--compare 4" makes 1 and is refused, "--compare 4
    // --baseline 3" makes 2 and passes.
    if (!options.compare.empty() && options.compare.size() + (options.baseline ? 1 : 0) < 2)
        return "--compare needs two runs, or one and --baseline";
    if (options.csv && options.json)
        return "--csv and --json are two forms of one output: choose one";
    return std::nullopt;
}

// Leaves `options` empty, which is how a caller of parseCliOptions tells a usage error from a
// result.
ParsedOptions fail(std::string error)
{
    return ParsedOptions{std::nullopt, std::move(error)};
}

// "  --seconds S       TEXT", the text's further lines under its first, or
// under the option where the option is too long to leave room.
std::string optionHelp(std::string_view head, const std::string& text)
{
    constexpr size_t kTextColumn = 20;
    const std::string indent(kTextColumn, ' ');
    std::string help = "  " + std::string(head);
    // "--seconds S" has 11 characters, 13 with the two blanks before it, so 7 more bring the text
    // to column 20. The limit of 18 keeps at least two blanks between option and text;
    // "--remove-leftovers" comes to 20 and sends its text to the next line.
    if (help.size() < kTextColumn - 1) {
        help.append(kTextColumn - help.size(), ' ');
    } else {
        help += "\n" + indent;
    }
    // The indent goes in after each line break, so a setting's help text must not bring its own
    // indentation.
    for (const char c : text) help += c == '\n' ? "\n" + indent : std::string(1, c);
    return help + "\n";
}

// "velmora-cli --profile depth [--drive DIR] ...", its further lines indented.
std::string usageLines(const RunKind& kind, bool first)
{
    std::string head = "velmora-cli ";
    if (!first) head += "--profile " + std::string(kind.profile) + " ";
    std::string text = (first ? "Usage: " : "       ") + head;
    // 19 is the width of "Usage: " (7) and "velmora-cli " (12) together, so further lines start
    // under the first word after the program's name. The seven blanks used for later kinds keep
    // the same column.
    for (const char c : kind.usage)
        text += c == '\n' ? "\n" + std::string(19, ' ') : std::string(1, c);
    return text + "\n";
}

// What --profile says of every kind, ", or " after the first, "; or " after
// a later one, its words laid out again in lines that fit beside the options.
std::string profilesHelp()
{
    // With the 20 columns that optionHelp puts in front, a line is at most 78 wide, unless a
    // single word is longer than the limit.
    constexpr size_t kHelpTextWidth = 58;
    std::string words;
    const std::vector<const RunKind*>& kinds = registeredKinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (i > 0) words += i == 1 ? ", or " : "; or ";
        words += kinds[i]->profileHelp;
    }
    // Breaks within a kind's own text become blanks, so that the loop below can fill the lines
    // afresh across kinds.
    std::replace(words.begin(), words.end(), '\n', ' ');
    std::string text;
    size_t lineStart = 0;
    size_t from = 0;
    while (from < words.size()) {
        size_t to = words.find(' ', from);
        if (to == std::string::npos) to = words.size();
        // The 1 is the blank before the word. After 50 characters a word of 7 makes 58 and still
        // fits; one of 8 makes 59 and starts a new line. The first condition keeps a word that is
        // too long by itself from leaving an empty line above it.
        if (text.size() > lineStart && text.size() - lineStart + 1 + (to - from) > kHelpTextWidth) {
            text += '\n';
            lineStart = text.size();
        } else if (text.size() > lineStart) {
            text += ' ';
        }
        text.append(words, from, to - from);
        // Steps over the blank. After the last word `to` is words.size(), so `from` ends up past
        // it and the loop stops.
        from = to + 1;
    }
    return text;
}

// Every kind's settings, each option once with what each kind that has it
// says of it, --profile after the default kind's.
std::string kindOptionsHelp()
{
    struct Shown {
        std::string_view option;
        std::string head;
        std::string text;
    };
    // A vector searched from the front, not a map, so that the options appear in the order in
    // which the kinds list them.
    std::vector<Shown> shown;
    // How many options the default kind has contributed, and so the index in `shown` before which
    // --profile belongs.
    size_t profileAfter = 0;
    const std::vector<const RunKind*>& kinds = registeredKinds();
    const std::string profiles = profilesHelp();
    for (size_t i = 0; i < kinds.size(); ++i) {
        const std::unique_ptr<KindSettings> defaults = kinds[i]->defaults();
        for (const KindSetting& setting : kinds[i]->settings) {
            const std::string text = settingHelp(setting, *defaults);
            const auto earlier = std::find_if(shown.begin(), shown.end(), [&](const Shown& s) {
                return s.option == setting.option;
            });
            if (earlier != shown.end()) {
                // A later kind that shares an option adds only text that is not there already, so
                // the same description appears once. The head stays that of the first kind.
                if (earlier->text.find(text) == std::string::npos) earlier->text += "\n" + text;
                continue;
            }
            std::string head(setting.option);
            // A value name of N gives "--option N", or "--option [N]" if the value may be left
            // out. An empty name means a flag, by the same test as takesValue in parseCliOptions.
            if (!setting.valueName.empty())
                head += setting.valueOptional ? " [" + std::string(setting.valueName) + "]"
                                              : " " + std::string(setting.valueName);
            shown.push_back({setting.option, std::move(head), text});
        }
        if (i == 0) profileAfter = shown.size();
    }
    std::string help;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (i == profileAfter) help += optionHelp("--profile " + profilesText("|", "|"), profiles);
        help += optionHelp(shown[i].head, shown[i].text);
    }
    // If the later kinds add no option of their own, profileAfter equals shown.size(), an index
    // the loop does not reach. --profile is then printed here, so it comes out exactly once either
    // way.
    if (profileAfter == shown.size())
        help += optionHelp("--profile " + profilesText("|", "|"), profiles);
    return help;
}

// "Exit status: 0 every selected test ran; ...", each kind's findings among them.
std::string exitStatusHelp()
{
    std::string text =
        "Exit status: 0 every selected test ran; 1 the run could not test or a test\n"
        "failed (the reason is on stderr); 2 usage error; 3 --compare found a\n"
        "regression or a slow host, or a run was worse than its --baseline;\n";
    // The ";\n" is added here, so a kind's text has to come without it. The kinds' findings stand
    // between the fixed codes above and the signals below.
    for (const RunKind* kind : registeredKinds())
        if (!kind->exitStatusHelp.empty()) text += std::string(kind->exitStatusHelp) + ";\n";
    return text +
           "130, 143, 129, 131 or 152 after SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGXCPU\n"
           "(128 + the first signal's number), once the current transfer has ended and\n"
           "the work files and directory are removed.\n";
}

}  // namespace

std::optional<int64_t> parseRunId(std::string_view text)
{
    // Takes off one '#' only: "#12" becomes 12, while "##12" fails at the second.
    if (text.starts_with('#')) text.remove_prefix(1);
    int64_t id = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, id);
    // Each test stops something else: `text.empty()` a bare "#", `error` text without digits or a
    // number too large for int64_t, `stop != end` a tail as in "12a", and `id < 1` both "0" and
    // "-3", which from_chars reads as a valid negative number.
    if (text.empty() || error != std::errc() || stop != end || id < 1) return std::nullopt;
    return id;
}

ParsedOptions parseCliOptions(const std::vector<std::string>& args)
{
    CliOptions options;
    // The default is in place before any option is read; --profile or chosenKind may replace it.
    options.kind = registeredKinds().front();
    std::vector<std::string> given;
    std::vector<KindOption> kindOptions;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.empty() || arg[0] != '-') return fail("unexpected argument \"" + arg + "\"");
        // Only names with two dashes are split at '=', so "-h=1" is looked up whole and is
        // unknown. The first '=' counts: "--drive=/a=b" gives the name "--drive" and the value
        // "/a=b". Without one, npos makes the substr below take the whole argument.
        const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        const std::string name = arg.substr(0, equals);
        const OptionEntry* option = findOption(name);
        // The runner's own table is asked first. From here on exactly one of `option` and
        // `kindOption.setting` is set, or the argument is refused on the next line.
        KindOption kindOption = option ? KindOption{nullptr, nullptr, {}} : kindOptionOf(name);
        if (!option && !kindOption.setting) return fail("unknown option \"" + name + "\"");
        const bool takesValue =
            option ? option->takesValue : !kindOption.setting->valueName.empty();
        std::string value;
        if (equals != std::string::npos) {
            if (!takesValue) return fail(name + " takes no value");
            value = arg.substr(equals + 1);
        } else if (takesValue && kindOption.setting && kindOption.setting->valueOptional) {
            // An optional value is taken only if the next argument does not start with '-'.
            // Otherwise `value` stays empty and that argument is read as an option in the next
            // round.
            if (i + 1 < args.size() && !args[i + 1].starts_with("-")) value = args[++i];
        } else if (takesValue) {
            if (i + 1 == args.size()) return fail(name + " needs a value");
            // Moving i on marks the argument as used; the test above makes sure that there is one.
            value = args[++i];
        }
        if (option) {
            if (UsageError error = option->set(options, value)) return fail(std::move(*error));
        } else {
            kindOption.value = value;
            // Checked before the option is moved into the list, which leaves kindOption emptied.
            if (UsageError error = checkKindOption(kindOption)) return fail(std::move(*error));
            kindOptions.push_back(std::move(kindOption));
        }
        // --compare A B C: the runs go on up to the next option.
        while (name == "--compare" && equals == std::string::npos && i + 1 < args.size() &&
               !args[i + 1].starts_with("--"))
            options.compare.push_back(args[++i]);
        // Stored without the value, so that historyMisuse and the search for --profile can compare
        // plain names.
        given.push_back(name);
    }
    // Has to wait until all arguments are read, since it judges combinations: "--threshold 5
    // --compare 3 4" is as good as the reverse order.
    if (auto misplaced = historyMisuse(options, given)) return fail(std::move(*misplaced));
    // Looks for the option itself instead of comparing options.kind with the default: a --profile
    // that names the default kind is a choice too, and chosenKind must not override it.
    const bool profileGiven = std::find(given.begin(), given.end(), "--profile") != given.end();
    if (!profileGiven)
        if (const RunKind* chosen = chosenKind(kindOptions)) options.kind = chosen;
    // The kind's options matter only to a run. With any other action, or with --help, those that
    // do not fit are passed over instead of refused.
    if (!options.listDrives && !options.removeLeftovers && !options.help &&
        !readsHistory(options)) {
        // Comes before kindConflict, so that an option the kind does not have is reported as such
        // and the conflict check sees only options the kind has.
        if (auto mismatch = kindMismatch(kindOptions, *options.kind))
            return fail(std::move(*mismatch));
        if (auto conflict = kindConflict(kindOptions, *options.kind))
            return fail(std::move(*conflict));
    }
    // Filled in for the other actions too, so `settings` is set in every successful result.
    options.settings = settingsOf(*options.kind, kindOptions);
    return ParsedOptions{options, ""};
}

std::string usageText()
{
    std::string usage;
    const std::vector<const RunKind*>& kinds = registeredKinds();
    // The default kind comes first and is the one shown without --profile.
    for (size_t i = 0; i < kinds.size(); ++i) usage += usageLines(*kinds[i], i == 0);
    usage +=
        "       any run:    [--openmetrics FILE] [--baseline X [--threshold PCT]]\n"
        "                   [--card FILE.png [--card-dark]]\n"
        "       velmora-cli --remove-leftovers [--drive DIR]\n"
        "       velmora-cli --history [--drive DIR] [--json]\n"
        "       velmora-cli --show ID [--json] [--card FILE.png [--card-dark]]\n"
        "       velmora-cli --compare A B... [--baseline X] [--threshold PCT]\n"
        "                   [--across-keys] [--json | --csv]\n"
        "\n"
        "Runs the VELMORA drive benchmark without a window.\n"
        "\n"
        "  --drive DIR       the directory in which the work directory is made\n"
        "                    (default: the drive list's default entry, see --list-drives)\n";
    // Puts --profile and the kinds' options between --drive and the runner's own. A new setting
    // shows up here through the registry, while a new entry in kOptions needs its text written by
    // hand in this function.
    usage += kindOptionsHelp();
    usage +=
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
        "  --openmetrics FILE\n"
        "                    also write the run's figures to FILE as OpenMetrics text,\n"
        "                    for node_exporter's textfile collector (name it NAME.prom)\n"
        "  --card FILE       also draw the run's result card into FILE, a PNG picture\n"
        "                    at 200 % that carries the run's whole JSON: --compare\n"
        "                    takes it as the JSON file\n"
        "  --card-dark       the card in dark colours\n"
        "  --history         list the kept runs, newest first (of --drive's directory\n"
        "                    when given): id, date, kind, storage, figures, verdicts\n"
        "  --show ID         print a kept run's report as it was (--json: its JSON)\n"
        "  --compare A B...  each test's figures of the runs side by side, with the\n"
        "                    change against the baseline: A, B, X are ids from\n"
        "                    --history, JSON files of velmora-cli --json or result\n"
        "                    cards (--card).\n"
        "                    JSON files of more than one host (or in more than one\n"
        "                    directory, as results/HOST/RUN.json) without\n"
        "                    --baseline compare as a fleet: grouped by what they\n"
        "                    measured, each host's figures beside the fleet's\n"
        "                    median and spread, a host worse than the median by more\n"
        "                    than PCT% flagged (exit status 3), queue-depth latency\n"
        "                    percentiles of all transfers pooled\n"
        "  --baseline X      compare against X (default: the first run); with a run:\n"
        "                    compare the run against X once it is kept, on stderr\n"
        "  --threshold PCT   a figure worse than the baseline's by more than PCT%\n"
        "                    (default 10) is a regression: exit status 3\n"
        "  --across-keys     also compare runs that measured different things\n"
        "  --csv             the fleet comparison as CSV, a row per host and figure\n"
        "  -h, --help        print this text and exit\n";
    // Each text gets a blank line before it; a kind without one leaves no gap.
    for (const RunKind* kind : kinds)
        if (!kind->outputHelp.empty()) usage += "\n" + std::string(kind->outputHelp) + "\n";
    return usage +
           "\n"
           "After a run that tested, stderr gives the drives under the directory (\"drive:\"\n"
           "model, serial hash, firmware, capacity, interface; \"health:\" what the drive\n"
           "reports through udisks2 or smartctl, or why it cannot be read; \"warnings:\"),\n"
           "for the sustained write what the drive's own data-written counter says of it\n"
           "(\"drive-side proof:\"), and the conditions (\"conditions:\" fill level,\n"
           "discard, write cache, the work file's blocks); then what earlier runs left in\n"
           "the drive's root.\n"
           "\n"
           "Every run that tested is kept in the history, $XDG_DATA_HOME/velmora/\n"
           "results.sqlite3 (by default under ~/.local/share), after its output.\n"
           "\n" +
           exitStatusHelp();
}

}  // namespace velmora
