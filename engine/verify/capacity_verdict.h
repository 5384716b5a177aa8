// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What a capacity check found, in figures and in words, for the runner and
// the window alike (plain C++): the verdict, the usable capacity, and the
// exit status a runner gives for it.
//
// The verdict, by the first rule that holds:
// - kept: a keep run that wrote its files and left them to be verified;
// - fake, wrapping: some sectors were found overwritten by this run's own
//   sectors of other places; the usable capacity is where the writes alias
//   (SectorTally::aliasPeriodBytes), however the last pass left the drive;
// - fake, losing: everything from the first bad sector to the end of the
//   write came back corrupted or stale, at least 16 MiB and a tenth of it
//   (less is a bad spot, or the last writes a drive's own cache lost); the
//   usable capacity is what lies before the first bad sector;
// - data lost: any other sector that is not ok; the usable capacity is the
//   bytes that came back intact;
// - not checked: nothing was read back (refused, failed, or stopped before
//   the read-back);
// - incomplete: stopped, or cut short, with everything read so far intact;
// - genuine: every written sector read back intact.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/verify/capacity_check.h"

namespace velmora {

enum class CapacityVerdict {
    Kept,
    FakeWrapping,
    FakeLosing,
    DataLost,
    NotChecked,
    Incomplete,
    Genuine
};

// The runner's exit status for the check's findings: intact, or data lost
// or fake. A run that failed or was stopped gets the runner's own status
// unless data were found lost.
inline constexpr int kCapacityIntactStatus = 0;
inline constexpr int kCapacityDataLostStatus = 4;

CapacityVerdict capacityVerdict(const CapacityCheckOutcome& outcome);
// The bytes the drive really holds, by the verdict's rule; for a run that
// found nothing wrong, the bytes read back intact.
uint64_t usableCapacityBytes(const CapacityCheckOutcome& outcome);
int capacityExitStatus(const CapacityCheckOutcome& outcome);

// "Genuine: 58.2 GB written and read back intact", "Fake: only 7.8 GB are
// real — writes past them wrap to the start (the rest overwritten)", "Data
// lost: 1,204 sectors corrupted, the first at 3.1 GB", ...
std::string capacityVerdictText(const CapacityCheckOutcome& outcome);
// Whether the drive's own cache could have answered the read-back, in words.
std::string driveCacheText(const CapacityCheckOutcome& outcome);
// The verdict and the figures, a line each: the usable capacity, the first
// bad sector, the sectors of each class, the write and the read-back with
// their slowest 1 % and cache verdicts, the drive's own cache, the link.
std::vector<std::string> capacityReportLines(const CapacityCheckOutcome& outcome);

// Decimal units, one place after the point: "58.2 GB", "67.1 MB", "3.25 TB".
std::string decimalSizeText(uint64_t bytes);
// With thousands separated: "1,204".
std::string countText(uint64_t count);

}  // namespace velmora
