// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A drive's health as its firmware reports it (ATA SMART, the NVMe health
// log), read without root where the system allows: through a drive service
// on D-Bus (udisks2) or smartctl, which live outside the engine behind
// DriveHealthSource. A figure the drive does not report stays unset; a drive
// whose health cannot be read says why, never nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/drive_identity.h"

namespace velmora {

enum class HealthAssessment { Unknown, Passed, Failing };

struct DriveHealth {
    std::string source;      // "udisks2", "smartctl"; "" when nothing could be read
    std::string unreadable;  // why not, in words, when source is ""
    std::string protocol;    // "ATA", "NVMe"
    HealthAssessment assessment = HealthAssessment::Unknown;
    std::optional<double> percentUsed;  // of the rated endurance (NVMe) or wear (ATA)
    std::optional<uint64_t> dataWrittenBytes;
    std::optional<uint64_t> dataReadBytes;
    std::optional<uint64_t> lbasWritten;  // ATA: the raw count, where the attribute exists
    std::optional<uint64_t> lbasRead;
    std::optional<uint64_t> powerOnHours;
    std::optional<uint64_t> powerCycles;
    std::optional<uint64_t> unsafeShutdowns;
    std::optional<uint64_t> mediaErrors;  // NVMe media and data integrity errors; ATA uncorrectable
    std::optional<uint64_t> errorLogEntries;        // NVMe
    std::optional<uint64_t> crcErrors;              // ATA: interface CRC errors
    std::optional<uint64_t> reallocatedSectors;     // ATA
    std::optional<uint64_t> pendingSectors;         // ATA
    std::optional<uint64_t> availableSparePercent;  // NVMe
    std::optional<uint64_t> spareThresholdPercent;  // NVMe
    std::optional<double> temperatureCelsius;
    std::optional<double> warningCelsius;
    std::optional<double> criticalCelsius;
    std::vector<std::string> criticalWarnings;  // NVMe's warning bits, in words
    std::optional<uint64_t> failingAttributes;  // ATA: attributes at or below their threshold
    std::optional<int64_t> updatedAtSeconds;    // when the service last asked the drive (Unix time)

    bool readable() const { return !source.empty(); }
};

// One ATA SMART attribute as a drive service or smartctl gives it.
struct AtaAttribute {
    unsigned id = 0;
    std::string name;
    int value = 0;  // the normalised value, 1..253
    int threshold = 0;
    std::optional<uint64_t> raw;  // the raw count, where the reader tells it as a count
    // Set where the reader gives the raw already in a unit.
    std::optional<double> hours;
    std::optional<double> celsius;
    std::optional<uint64_t> mebibytes;
};

// The ATA figures from a drive's attributes: data written and read (LBAs of
// `sectorBytes`), power-on hours, reallocated and pending sectors,
// uncorrectable and CRC errors, wear, temperature.
void applyAtaAttributes(const std::vector<AtaAttribute>& attributes, uint32_t sectorBytes,
                        DriveHealth& health);

// The NVMe critical warning bits in words: "Spare below threshold",
// "Temperature outside its thresholds", "Reliability degraded", "Read-only",
// "Volatile memory backup failed", "Persistent memory read-only".
std::vector<std::string> nvmeWarningWords(unsigned bits);

// What is wrong, in words, most serious first: "Assessment: failing",
// "Spare below threshold", "Media errors: 12", "Reallocated sectors: 8"...;
// none for a drive whose health reads well.
std::vector<std::string> healthWarnings(const DriveHealth& health);

// Reads a drive's health: implemented outside the engine, where D-Bus and
// other programs are (the runner's reaches udisks2 through sd-bus, then smartctl).
class DriveHealthSource {
public:
    virtual ~DriveHealthSource() = default;
    // Fills in what the service knows of the drive's identity and sysfs did not tell.
    virtual void completeIdentity(DriveIdentity& /*identity*/) {}
    // The health of the disk of `identity`; blocks for as long as the drive
    // takes to answer.
    virtual DriveHealth readHealth(const DriveIdentity& identity) = 0;
};

// The drive's own count of what it was given to write, against what the run wrote.
struct DriveWriteProof {
    bool counted = false;  // both readings carry the drive's data-written counter
    uint64_t runBytes = 0;
    uint64_t driveBytes = 0;  // the counter's growth between the readings
    // The counter's unit: it cannot move by less (512 000 bytes for NVMe).
    uint64_t granularityBytes = 1;
    bool moved() const { return counted && driveBytes > 0; }
};

DriveWriteProof proveDriveWrites(const DriveHealth& before, const DriveHealth& after,
                                 uint64_t runBytes);

}  // namespace velmora
