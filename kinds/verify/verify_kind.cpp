// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "kinds/verify/verify_kind.h"

#include "engine/platform/byte_units.h"
#include "engine/platform/printable_text.h"
#include "engine/verify/capacity_check.h"
#include "engine/verify/capacity_verdict.h"
#include "kinds/progress_host.h"
#include "kinds/verify/verify_json.h"

namespace velmora {

namespace {

// Describes the capacity check to the runner and carries it out. The kVerify table joins the
// options, the figures, the help texts and the factory that makes a VerifyRun. Options write into
// a CapacitySettings through their apply functions, run() takes that record and fills m_outcome,
// and the printing, the counts, the exit status and the JSON all read m_outcome afterwards. They
// therefore mean something only once run() has returned.
class VerifyRun final : public KindRunOf<CapacitySettings, CapacityCheckOutcome> {
public:
    // The base is built before the members, so m_settings and m_outcome exist when m_json takes
    // them. VerifyJson copies the settings but refers to the outcome, which is why the result
    // run() assigns later shows in the JSON without m_json being made again.
    VerifyRun(const CapacitySettings& settings, const KindRunContext& context)
        : KindRunOf(settings, context), m_host(context.progress), m_json(m_settings, m_outcome)
    {
    }

    const RunJsonParts& json() const override { return m_json; }
    void run(const std::string& driveRoot) override
    {
        CapacityCheckEnvironment environment{frameSetting()};
        environment.engine = m_context.depthEngine;
        // Assigns into the existing m_outcome instead of replacing the object, so the reference
        // m_json holds stays valid.
        m_outcome = runCapacityCheck(m_host, {driveRoot}, m_settings, environment);
    }
    void printText(std::ostream& out, std::ostream&) const override
    {
        // Each line is escaped before its line end is added; escaping the joined text would also
        // catch the line ends.
        for (const std::string& line : capacityReportLines(m_outcome))
            out << withControlsEscaped(line) << '\n';
        // Only a run that left its files has a second step. The drive root goes through shellWord
        // because it is part of a command to be typed, not just shown.
        if (capacityVerdict(m_outcome) == CapacityVerdict::Kept)
            out << "Unplug the drive and plug it in again (or unmount and mount it), then run:\n"
                   "  velmora-cli --verify-kept --drive "
                << shellWord(m_outcome.driveRoot) << '\n';
    }
    // What was written and read back so far.
    void printStopped(std::ostream& out) const override
    {
        out << withControlsEscaped(capacityVerdictText(m_outcome)) << '\n';
    }
    // The whole check counts as one test, however much it writes.
    size_t testsSelected() const override { return 1; }
    size_t testsRecorded() const override
    {
        // One sample in either direction is enough for the test to count as recorded, so a run
        // stopped halfway still has a result, and so does one that only reads kept files back.
        return m_outcome.writeSamples.empty() && m_outcome.readSamples.empty() ? 0 : 1;
    }
    int findingsStatus() const override
    {
        // A cancelled run reports no finding through its status, whatever its partial tally holds;
        // the status of the verdict is for runs that went to their end.
        return m_outcome.cancelled ? 0 : capacityExitStatus(m_outcome);
    }

private:
    ProgressHost<CapacityCheckHost> m_host;
    VerifyJson m_json;
};

// Takes the number in GiB and stores bytes; nullopt means the value was accepted, and a refused
// one leaves the settings untouched.
UsageError applyGigabytes(const KindSetting& setting, KindSettings& settings,
                          std::string_view value)
{
    const std::optional<uint32_t> gigabytes = numberInRange(setting, value);
    if (!gigabytes) return rangeError(setting);
    // Widened to 64 bits before multiplying: 4 GiB is already 2^32 bytes, and the largest amount,
    // 4096 GiB, is 2^42.
    recordOf<CapacitySettings>(settings).amountBytes = uint64_t{*gigabytes} * kGiB;
    return std::nullopt;
}

// What to write, in GiB; 0: all the free space above the reserve.
constexpr SizeChoice kAmountList[] = {
    {"", 0},        {"1 GiB", 1},     {"4 GiB", 4},     {"16 GiB", 16},   {"32 GiB", 32},
    {"64 GiB", 64}, {"128 GiB", 128}, {"256 GiB", 256}, {"512 GiB", 512}, {"1024 GiB", 1024},
};

// Each jsonKey names a member that VerifyJson::writeRequest writes. --keep and --verify-kept share
// "mode" because the two switches end up as one value there. The two amount options exclude each
// other from both sides, while the clash of --keep with --verify-kept is listed on the latter
// only.
const KindSetting kSettings[] = {
    // Not part of the key: a check of the whole free space writes what is
    // free, which differs from run to run on one drive.
    {.option = "--gigabytes",
     .valueName = "N",
     .help = "verify: write N GiB (default: all the free space above the\n"
             "reserve)",
     .jsonKey = "targetBytes",
     .range = {1, 4096, "a whole number", "GiB"},
     .windowList = kAmountList,
     .excludes = "--percent-free",
     .bothSay = "both say how much to write",
     .apply = applyGigabytes},
    {.option = "--percent-free",
     .valueName = "P",
     .help = "verify: write P% of the free space above the reserve",
     .range = {1, 100, "a share", "%"},
     .excludes = "--gigabytes",
     .bothSay = "both say how much to write",
     .apply = applyNumber<&CapacitySettings::percentFree>},
    // A keep run, a read-back of kept files and a whole check measured
    // different things: the mode is part of the key.
    {.option = "--keep",
     .help = "verify: write and leave the files, marked as waiting to be\n"
             "verified; unplug the drive and plug it in again, then\n"
             "--verify-kept reads them back past the drive's own cache",
     .jsonKey = "mode",
     .inKey = true,
     .apply = applySwitch<&CapacitySettings::keep>},
    {.option = "--verify-kept",
     .help = "verify: read back the files a --keep run left on the drive,\n"
             "report and remove them (--profile verify may be left out)",
     .jsonKey = "mode",
     .inKey = true,
     .excludes = "--keep --gigabytes --percent-free",
     .bothSay = "are two runs (--verify-kept reads back what a --keep run wrote)",
     .choosesKind = true,
     .apply = applySwitch<&CapacitySettings::verifyKept>},
};

// Each figure is the name of a member VerifyJson::writeRecords writes, so a renamed member has to
// be renamed here too. The five classes of bad sectors set higherIsBetter to false: going from 0
// to 8 corrupted sectors is a loss, not a gain.
const KindFigure kFigures[] = {
    {.figure = "usableBytes", .unit = "bytes", .label = "usable bytes"},
    {.figure = "okSectors", .unit = "sectors", .label = "sectors ok"},
    {.figure = "changedSectors",
     .unit = "sectors",
     .label = "sectors changed",
     .higherIsBetter = false},
    {.figure = "corruptedSectors",
     .unit = "sectors",
     .label = "sectors corrupted",
     .higherIsBetter = false},
    {.figure = "overwrittenSectors",
     .unit = "sectors",
     .label = "sectors overwritten",
     .higherIsBetter = false},
    {.figure = "staleSectors",
     .unit = "sectors",
     .label = "sectors stale",
     .higherIsBetter = false},
    {.figure = "unreadableSectors",
     .unit = "sectors",
     .label = "sectors unreadable",
     .higherIsBetter = false},
    {.figure = "writeMbPerSec", .unit = "MB/s", .label = "MB/s write"},
    {.figure = "writeSlowestPercentMbPerSec", .unit = "MB/s", .label = "MB/s write slowest 1%"},
    {.figure = "readMbPerSec", .unit = "MB/s", .label = "MB/s read-back"},
    {.figure = "readSlowestPercentMbPerSec", .unit = "MB/s", .label = "MB/s read-back slowest 1%"},
};

// The defaults and the factory are both made for CapacitySettings, the same record the apply
// functions write into; all of them have to agree on that type. The usage text spells out the
// options by hand, so a change in kSettings needs one here as well. QT_TRANSLATE_NOOP only marks
// the caption for translation: the lookup has to use the same context, velmora::HistoryDialog.
const RunKind kVerify{
    .profile = "verify",
    .caption = QT_TRANSLATE_NOOP("velmora::HistoryDialog", "Capacity check"),
    .usage =
        "[--drive DIR] [--gigabytes N | --percent-free P]\n"
        "[--keep | --verify-kept] [--json]",
    .profileHelp =
        "the capacity check: the free space\n"
        "written with self-describing 512-byte sectors and every one\n"
        "read back past every cache, to tell a genuine drive from a\n"
        "fake (one smaller than it says) or one that loses data",
    .outputHelp =
        "With --profile verify: the verdict in words (\"Genuine: 58.2 GB written and\n"
        "read back intact\", \"Fake: only 7.8 GB are real ...\", \"Data lost: ...\"),\n"
        "then the usable capacity, the first bad sector, the sectors of each class\n"
        "(ok, changed, corrupted, overwritten, stale, unreadable), the write's and\n"
        "the read-back's MB/s with their slowest 1 % and cache verdicts, whether the\n"
        "drive's own cache was ruled out, and the link. Exit status 4 when data were\n"
        "lost or the drive is a fake.",
    .oneRun = "the capacity check is one long run over the free space and is not repeated",
    .exitStatusHelp = "4 the capacity check found data lost or a fake drive",
    .settings = kSettings,
    .figures = kFigures,
    .figurePlace = {.tests = "", .testName = "verify", .testCaption = "Capacity check"},
    .defaults = defaultSettings<CapacitySettings>,
    .makeRun = makeKindRun<VerifyRun, CapacitySettings>,
};

}  // namespace

// Hands out the one static object, so callers may keep the reference for as long as the program
// runs.
const RunKind& verifyKind()
{
    return kVerify;
}

VerifyWindowSettings verifyWindowSettings()
{
    // The text has to equal an option in kSettings, since the result is dereferenced at once.
    return {*kVerify.setting("--gigabytes")};
}

}  // namespace velmora
