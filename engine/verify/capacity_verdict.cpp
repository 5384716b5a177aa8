// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/verify/capacity_verdict.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/platform/byte_units.h"
#include "engine/storage/device_counters.h"
#include "engine/verify/sector_pattern.h"

namespace velmora {

namespace {

// Turns the outcome of a capacity check into one verdict, and that verdict into a usable size, an
// exit status and readable text. usableCapacityBytes, capacityExitStatus and capacityVerdictText
// all call capacityVerdict afresh instead of storing its answer, so a change to its rules reaches
// the figures, the status and the words together. capacityReportLines puts the verdict text first
// and then adds lines for whatever else the outcome holds. The functions keep no state between
// calls: they read the outcome and return new values, so their order does not matter.
constexpr uint64_t kMinLostTailBytes = 16 * kMiB;

// Everything from the first bad sector to the end came back corrupted or
// stale, and that is more than a stray spot or the last writes a drive's
// cache lost when it was unplugged.
bool losesTail(const CapacityCheckOutcome& outcome)
{
    const SectorTally& tally = outcome.tally;
    const SectorCounts& counts = tally.counts();
    // A read-back that was cut short has not seen the end of the write, so it cannot show that the
    // tail is gone. Requiring firstBadBytes here is also what lets usableCapacityBytes dereference
    // it for FakeLosing.
    if (!tally.firstBadBytes() || !outcome.readBackComplete) return false;
    // One good sector beyond the first bad one means the loss does not run to the end.
    if (tally.lastOkBytes() && *tally.lastOkBytes() > *tally.firstBadBytes()) return false;
    // If bad() counts sectors of any further class, such as unreadable ones, the sums differ and
    // the outcome falls through to DataLost.
    if (counts[SectorClass::Corrupted] + counts[SectorClass::Stale] != counts.bad()) return false;
    const uint64_t tailBytes = counts.bad() * kSectorBytes;
    // Both limits must hold. With 100,000,000 bytes read a tenth is 10,000,000, so the floor of
    // 16,777,216 decides; with 1,000,000,000 read the tail needs 100,000,000. Multiplying the tail
    // by ten avoids the rounding that dividing readBytes would bring.
    return tailBytes >= kMinLostTailBytes && tailBytes * 10 >= outcome.readBytes;
}

// text with each placeholder there replaced by its value.
std::string filledIn(std::string text,
                     std::initializer_list<std::pair<std::string_view, std::string>> values)
{
    // Only the first occurrence of each placeholder is replaced, and one that the text lacks is
    // skipped. Values go in by list order and later searches also see the text already inserted,
    // so a value of free wording belongs last, as {failure} does in capacityVerdictText.
    for (const auto& [placeholder, value] : values) {
        const size_t at = text.find(placeholder);
        if (at != std::string::npos) text.replace(at, placeholder.size(), value);
    }
    return text;
}

// Only a count of exactly one takes the singular: "1 sector", but "0 sectors".
std::string sectorsText(uint64_t count)
{
    return countText(count) + (count == 1 ? " sector" : " sectors");
}

// "1,204 sectors corrupted, 3 changed and 8 unreadable".
std::string lossText(const SectorCounts& counts)
{
    std::vector<std::string> parts;
    for (const SectorClass c :
         {SectorClass::Corrupted, SectorClass::Changed, SectorClass::Overwritten,
          SectorClass::Stale, SectorClass::Unreadable}) {
        if (counts[c] == 0) continue;
        // The first class present carries the word "sectors" for the whole list; later ones give
        // the bare number.
        const std::string count = parts.empty() ? sectorsText(counts[c]) : countText(counts[c]);
        parts.push_back(count + " " + sectorClassName(c));
    }
    std::string text;
    // The test for the first part comes before the one for the last, so a single part gets no "
    // and ". With no losses the result is empty.
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return text;
}

std::string speedText(double mbPerSec, const WriteCacheFindings& findings)
{
    char text[96];
    // The doubled percent sign prints one; a single one would be taken as the start of another
    // conversion.
    std::snprintf(text, sizeof text, "%.1f MB/s (slowest 1 %%: %.1f MB/s)", mbPerSec,
                  findings.slowestPercentMbPerSec);
    return text;
}

std::string cacheText(const CacheJudgement& cache)
{
    return std::string("cache ") + verdictText(cache.verdict) + " (" + cache.reason + ")";
}

// "Link: USB 2.0 of USB 3.2, at most 41.9 MB/s": what the disks at the
// bottom are reached through, where sysfs tells it of each.
std::optional<std::string> linkLine(const StorageStack& stack)
{
    const std::vector<const BlockDevice*> bottoms = bottomBlockDevices(stack);
    if (bottoms.empty()) return std::nullopt;
    std::string links;
    double ceiling = 0;
    for (const BlockDevice* device : bottoms) {
        // One disk without a known link drops the whole line, since a sum that left it out would
        // give too low a ceiling.
        if (!device->link) return std::nullopt;
        links += (links.empty() ? "" : " + ") + linkText(*device->link);
        // Ceilings add up over the bottom disks: two of 41,900,000 bytes per second print as "at
        // most 83.8 MB/s".
        ceiling += device->link->ceilingBytesPerSec;
    }
    char most[48];
    std::snprintf(most, sizeof most, ", at most %.1f MB/s", ceiling / 1e6);
    return "Link: " + links + most;
}

}  // namespace

// The rules are tried from top to bottom and the first match wins, so their order is part of the
// result. Kept comes before any look at the sectors, the two fakes come before the general
// DataLost, and only an outcome without bad sectors reaches the last two lines.
CapacityVerdict capacityVerdict(const CapacityCheckOutcome& outcome)
{
    const SectorCounts& counts = outcome.tally.counts();
    if (!outcome.keptDirectory.empty() && outcome.mode == CapacityMode::Keep)
        return CapacityVerdict::Kept;
    if (counts[SectorClass::Overwritten] > 0) return CapacityVerdict::FakeWrapping;
    if (losesTail(outcome)) return CapacityVerdict::FakeLosing;
    if (counts.bad() > 0) return CapacityVerdict::DataLost;
    if (outcome.readBytes == 0) return CapacityVerdict::NotChecked;
    // Nothing bad was found at this point, so only whether the read-back reached its end separates
    // Genuine from Incomplete.
    return outcome.readBackComplete ? CapacityVerdict::Genuine : CapacityVerdict::Incomplete;
}

uint64_t usableCapacityBytes(const CapacityCheckOutcome& outcome)
{
    const uint64_t intactBytes = outcome.tally.counts()[SectorClass::Ok] * kSectorBytes;
    switch (capacityVerdict(outcome)) {
    case CapacityVerdict::FakeWrapping:
        // Sectors can be found overwritten without an alias period being known; the intact bytes
        // then stand in for it.
        return outcome.tally.aliasPeriodBytes().value_or(intactBytes);
    // losesTail has already required firstBadBytes for this verdict, so the dereference has a
    // value.
    case CapacityVerdict::FakeLosing: return *outcome.tally.firstBadBytes();
    default: return intactBytes;
    }
}

int capacityExitStatus(const CapacityCheckOutcome& outcome)
{
    switch (capacityVerdict(outcome)) {
    case CapacityVerdict::FakeWrapping:
    case CapacityVerdict::FakeLosing:
    case CapacityVerdict::DataLost: return kCapacityDataLostStatus;
    // Kept, NotChecked and Incomplete share the intact status with Genuine: it says that no loss
    // was found, not that the whole drive was proved good.
    default: return kCapacityIntactStatus;
    }
}

// Each verdict's words are one text with the figures put in, not short
// pieces the compiler writes into the code, where a packaging check reads
// "overwi" and "tes" as one misspelt word.
std::string capacityVerdictText(const CapacityCheckOutcome& outcome)
{
    const char* text = "Not checked";
    switch (capacityVerdict(outcome)) {
    case CapacityVerdict::Kept:
        text =
            "Kept: {written} written and left on the drive, to be read back once it was "
            "unplugged and plugged in again";
        break;
    case CapacityVerdict::FakeWrapping:
        text =
            "Fake: only {usable} are real \u2014 writes past them wrap to the start (the rest "
            "overwritten)";
        break;
    case CapacityVerdict::FakeLosing:
        text =
            "Fake: only {usable} are real \u2014 writes past them are lost (the rest read back "
            "corrupted)";
        break;
    case CapacityVerdict::DataLost: text = "Data lost: {lost}, the first at {firstBad}"; break;
    case CapacityVerdict::NotChecked:
        // Being stopped takes precedence over a recorded failure, and the failure wording is
        // chosen only when there is a message to fill in.
        text = outcome.cancelled          ? "Stopped: {written} written, nothing read back"
               : outcome.failures.empty() ? "Not checked"
                                          : "Not checked: {failure}";
        break;
    case CapacityVerdict::Incomplete:
        text = outcome.cancelled
                   ? "Stopped: {written} written, {usable} of it read back intact so far"
                   : "Incomplete: {written} written, {usable} of it read back intact "
                     "so far";
        break;
    case CapacityVerdict::Genuine: text = "Genuine: {written} written and read back intact"; break;
    }
    const std::optional<uint64_t> firstBad = outcome.tally.firstBadBytes();
    // Every value is worked out whichever text was chosen, so those that may be missing, the first
    // bad sector and the first failure, need their own fallback to an empty string.
    return filledIn(text,
                    {
                        {"{written}", decimalSizeText(outcome.writtenBytes)},
                        {"{usable}", decimalSizeText(usableCapacityBytes(outcome))},
                        {"{lost}", lossText(outcome.tally.counts())},
                        {"{firstBad}", firstBad ? decimalSizeText(*firstBad) : ""},
                        {"{failure}", outcome.failures.empty() ? std::string()
                                                               : outcome.failures.front().message},
                    });
}

std::string driveCacheText(const CapacityCheckOutcome& outcome)
{
    switch (outcome.driveCache) {
    case DriveCacheCheck::NotRuledOut:
        return "the drive's own cache cannot be ruled out: it may hold the last writes and "
               "answer a read-back that does not reset it (keep the files, unplug and plug in "
               "the drive, then verify the kept files)";
    case DriveCacheCheck::NotRemounted:
        return "the drive's own cache cannot be ruled out: the kept files were read back on "
               "the mount they were written on (unplug and plug in the drive first)";
    case DriveCacheCheck::Remounted:
        return "read back after the drive was mounted again: its own cache is ruled out if "
               "it was unplugged in between";
    case DriveCacheCheck::RemountUnknown:
        return "read back from the kept files: the drive's own cache is ruled out if it was "
               "unplugged and plugged in since they were written";
    }
    // A state without a case above yields an empty text.
    return "";
}

std::vector<std::string> capacityReportLines(const CapacityCheckOutcome& outcome)
{
    std::vector<std::string> lines{capacityVerdictText(outcome)};
    const SectorCounts& counts = outcome.tally.counts();
    // With nothing read back there are no sector figures to give, so the usable capacity, the
    // first bad sector and the class counts are left out together.
    if (outcome.readBytes > 0) {
        lines.push_back("Usable capacity: " + decimalSizeText(usableCapacityBytes(outcome)) + " (" +
                        countText(usableCapacityBytes(outcome)) + " bytes)");
        if (outcome.tally.firstBadBytes())
            lines.push_back("First bad sector: at " +
                            decimalSizeText(*outcome.tally.firstBadBytes()) + " (byte " +
                            countText(*outcome.tally.firstBadBytes()) + ")");
        std::string classes = "Sectors:";
        // Walks the classes by number, which needs the SectorClass values to run from 0 to
        // kSectorClasses - 1 without gaps. Unlike lossText, it also lists classes with a count of
        // zero.
        for (size_t c = 0; c < kSectorClasses; ++c) {
            const auto sectorClass = static_cast<SectorClass>(c);
            classes += std::string(c == 0 ? " " : ", ") + sectorClassName(sectorClass) + " " +
                       countText(counts[sectorClass]);
        }
        lines.push_back(classes);
    }
    if (outcome.filledEarly)
        lines.push_back("The drive was full after " + decimalSizeText(outcome.writtenBytes) +
                        " of the " + decimalSizeText(outcome.targetBytes) + " it had free");
    if (!outcome.writeSamples.empty())
        lines.push_back("Write: " + speedText(outcome.writeMbPerSec, outcome.writeFindings) + ", " +
                        cacheText(outcome.writeCache));
    if (!outcome.readSamples.empty()) {
        lines.push_back("Read-back: " + speedText(outcome.readMbPerSec, outcome.readFindings) +
                        ", " + cacheText(outcome.readCache));
        std::string cache = driveCacheText(outcome);
        // The sentence starts in lower case in driveCacheText and gets its capital here, where it
        // stands on a line of its own. The cast to unsigned char matters because toupper is
        // undefined for negative values other than EOF.
        cache[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(cache[0])));
        lines.push_back(cache);
    }
    if (const std::optional<std::string> link = linkLine(outcome.storage)) lines.push_back(*link);
    // The same directory is worded by mode: a keep run has just left its files there, while any
    // other mode speaks of them in the past.
    if (!outcome.keptDirectory.empty())
        lines.push_back((outcome.mode == CapacityMode::Keep ? "Kept in " : "Kept files were in ") +
                        outcome.keptDirectory);
    if (outcome.markLost)
        lines.push_back(
            "The drive did not keep the files' mark: the files themselves told how "
            "they were written");
    return lines;
}

std::string decimalSizeText(uint64_t bytes)
{
    const double value = static_cast<double>(bytes);
    char text[32];
    // The unit is picked from the unrounded value: 3,250,000,000,000 gives "3.25 TB" and
    // 16,777,216 gives "16.8 MB". There is no unit below MB, so 500,000 gives "0.5 MB".
    if (value >= 1e12) {
        std::snprintf(text, sizeof text, "%.2f TB", value / 1e12);
    } else if (value >= 1e9) {
        std::snprintf(text, sizeof text, "%.1f GB", value / 1e9);
    } else {
        std::snprintf(text, sizeof text, "%.1f MB", value / 1e6);
    }
    return text;
}

std::string countText(uint64_t count)
{
    std::string digits = std::to_string(count);
    // Works from the right so that the positions still to come are not shifted by commas already
    // put in: 1234567 becomes 1234,567 at position 4, then 1,234,567 at position 1. The strict
    // comparison keeps "123" from getting a leading comma.
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

}  // namespace velmora
