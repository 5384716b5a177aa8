// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/storage/drive_health.h"

#include <algorithm>

namespace velmora {

namespace {

// NVMe counts data in units of a thousand 512-byte blocks.
constexpr uint64_t kNvmeDataUnitBytes = 512000;

// The order of ids is the order of preference, whatever the order of the attributes. The first id
// present wins even if its value turns out unusable; later ids are not tried then. The pointer
// leads into the vector passed in.
const AtaAttribute* findAttribute(const std::vector<AtaAttribute>& attributes,
                                  std::initializer_list<unsigned> ids)
{
    for (const unsigned id : ids) {
        for (const AtaAttribute& attribute : attributes)
            if (attribute.id == id) return &attribute;
    }
    return nullptr;
}

// The raw count, as far as it is one: most drives keep other bytes (the
// minutes of 9, the lowest and highest of 194) above the low 32 bits.
std::optional<uint64_t> countOf(const AtaAttribute* attribute, bool low32 = false)
{
    // Accepting null lets callers pass on the result of findAttribute directly; a missing
    // attribute stays unset, which is not the same as a count of zero.
    if (!attribute || !attribute->raw) return std::nullopt;
    // A raw of 0x000500002710 gives 0x2710, that is 10000, once the upper bytes are masked off.
    return low32 ? *attribute->raw & 0xffffffffu : *attribute->raw;
}

void readWear(const std::vector<AtaAttribute>& attributes, DriveHealth& health)
{
    // Media wearout (233), SSD life left (231), wear levelling (177), lifetime
    // remaining (202), NAND endurance (169): each a normalised value falling
    // from 100 as the cells wear.
    const AtaAttribute* wear = findAttribute(attributes, {233, 231, 177, 202, 169});
    // A value of 97 means 3 percent used. Zero and values above 100 do not fit this scale, so the
    // wear stays unset.
    if (wear && wear->value > 0 && wear->value <= 100) health.percentUsed = 100 - wear->value;
}

// A total the reader already gives in mebibytes is preferred to the raw count. The LBA fields are
// filled only from a raw count, because proveDriveWrites divides the bytes by them to get the
// sector size back.
void readData(const std::vector<AtaAttribute>& attributes, uint32_t sectorBytes,
              DriveHealth& health)
{
    if (const AtaAttribute* written = findAttribute(attributes, {241})) {
        if (written->mebibytes) {
            health.dataWrittenBytes = *written->mebibytes << 20;
        } else if (written->raw) {
            health.lbasWritten = *written->raw;
            // With 512-byte sectors, a raw count of 2000000 becomes 1024000000 bytes.
            health.dataWrittenBytes = *written->raw * sectorBytes;
        }
    }
    if (const AtaAttribute* read = findAttribute(attributes, {242})) {
        if (read->mebibytes) {
            health.dataReadBytes = *read->mebibytes << 20;
        } else if (read->raw) {
            health.lbasRead = *read->raw;
            health.dataReadBytes = *read->raw * sectorBytes;
        }
    }
}

}  // namespace

void applyAtaAttributes(const std::vector<AtaAttribute>& attributes, uint32_t sectorBytes,
                        DriveHealth& health)
{
    health.protocol = "ATA";
    readWear(attributes, health);
    // An unknown sector size, given as 0, would turn every total into 0 bytes, so 512 is assumed.
    readData(attributes, sectorBytes == 0 ? 512 : sectorBytes, health);
    if (const AtaAttribute* hours = findAttribute(attributes, {9})) {
        // Hours the reader has already converted lose only their fraction: 1234.7 becomes 1234.
        if (hours->hours) health.powerOnHours = static_cast<uint64_t>(*hours->hours);
        else health.powerOnHours = countOf(hours, true);
    }
    health.powerCycles = countOf(findAttribute(attributes, {12}));
    // Unexpected power loss (174) where the drive counts it, else power-off retracts (192).
    health.unsafeShutdowns = countOf(findAttribute(attributes, {174, 192}));
    health.reallocatedSectors = countOf(findAttribute(attributes, {5}));
    health.pendingSectors = countOf(findAttribute(attributes, {197}));
    health.mediaErrors = countOf(findAttribute(attributes, {187, 198}));
    health.crcErrors = countOf(findAttribute(attributes, {199}));
    if (const AtaAttribute* temperature = findAttribute(attributes, {194, 190})) {
        // Only the lowest byte of the raw is the current temperature: 0x002d00150023 reads as
        // 0x23, 35 degrees.
        if (temperature->celsius) health.temperatureCelsius = *temperature->celsius;
        else if (temperature->raw) health.temperatureCelsius = double(*temperature->raw & 0xff);
    }
    // A threshold of 0 can never fail an attribute; a value equal to its threshold does. The
    // assessment is only ever turned to Failing here, so with no failing attribute the one the
    // caller set stands.
    uint64_t failing = 0;
    for (const AtaAttribute& attribute : attributes)
        failing += attribute.threshold > 0 && attribute.value <= attribute.threshold;
    health.failingAttributes = failing;
    if (failing > 0) health.assessment = HealthAssessment::Failing;
}

// A word's index is its bit number, so the order of the table must not change. Bits 0 and 3, the
// value 9, give "Spare below threshold" and "Read-only"; bits past the table are ignored.
std::vector<std::string> nvmeWarningWords(unsigned bits)
{
    static const char* const kWords[] = {
        "Spare below threshold",         "Temperature outside its thresholds",
        "Reliability degraded",          "Read-only",
        "Volatile memory backup failed", "Persistent memory read-only"};
    std::vector<std::string> words;
    for (unsigned bit = 0; bit < std::size(kWords); ++bit)
        if (bits & (1u << bit)) words.push_back(kWords[bit]);
    return words;
}

// The order of the checks is the order of the result. Words from criticalWarnings are added once
// each, and the spare check looks for the very text nvmeWarningWords uses, so the two spellings
// must stay alike.
std::vector<std::string> healthWarnings(const DriveHealth& health)
{
    std::vector<std::string> warnings;
    if (health.assessment == HealthAssessment::Failing) warnings.push_back("Assessment: failing");
    for (const std::string& word : health.criticalWarnings) {
        if (std::find(warnings.begin(), warnings.end(), word) == warnings.end())
            warnings.push_back(word);
    }
    // Both figures must be known, and a spare equal to its threshold is not yet a warning.
    const bool spareLow = health.availableSparePercent && health.spareThresholdPercent &&
                          *health.availableSparePercent < *health.spareThresholdPercent;
    if (spareLow &&
        std::find(warnings.begin(), warnings.end(), "Spare below threshold") == warnings.end())
        warnings.push_back("Spare below threshold");
    // Unset and zero both add nothing, so failingAttributes may be set to 0 for a drive in good
    // order.
    auto count = [&warnings](const char* words, const std::optional<uint64_t>& value) {
        if (value && *value > 0) warnings.push_back(words + std::to_string(*value));
    };
    count("Media errors: ", health.mediaErrors);
    count("Reallocated sectors: ", health.reallocatedSectors);
    count("Pending sectors: ", health.pendingSectors);
    count("Attributes at or below their threshold: ", health.failingAttributes);
    // The figure may pass 100, since NVMe drives keep counting beyond their rated endurance.
    if (health.percentUsed && *health.percentUsed >= 100)
        warnings.push_back("Rated endurance used up");
    // Critical is tested first and excludes the other: with limits of 70 and 80, a drive at 82
    // gets only the critical line.
    if (health.temperatureCelsius && health.criticalCelsius &&
        *health.temperatureCelsius >= *health.criticalCelsius)
        warnings.push_back("Temperature at its critical threshold");
    else if (health.temperatureCelsius && health.warningCelsius &&
             *health.temperatureCelsius >= *health.warningCelsius)
        warnings.push_back("Temperature at its warning threshold");
    return warnings;
}

DriveWriteProof proveDriveWrites(const DriveHealth& before, const DriveHealth& after,
                                 uint64_t runBytes)
{
    DriveWriteProof proof;
    proof.runBytes = runBytes;
    // Without two readings, or with a counter that went back, counted stays false and only
    // runBytes is filled in; the unsigned difference below would wrap otherwise.
    if (!before.dataWrittenBytes || !after.dataWrittenBytes ||
        *after.dataWrittenBytes < *before.dataWrittenBytes)
        return proof;
    proof.counted = true;
    proof.driveBytes = *after.dataWrittenBytes - *before.dataWrittenBytes;
    // For ATA the unit is worked out from the totals: 1024000000 bytes over 2000000 LBAs gives
    // 512. A count of zero cannot be divided by, so the unit then stays 1.
    if (after.protocol == "NVMe") proof.granularityBytes = kNvmeDataUnitBytes;
    else if (after.lbasWritten && *after.lbasWritten > 0)
        proof.granularityBytes = *after.dataWrittenBytes / *after.lbasWritten;
    return proof;
}

}  // namespace velmora
