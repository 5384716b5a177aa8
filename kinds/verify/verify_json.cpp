// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "kinds/verify/verify_json.h"

#include <nlohmann/json.hpp>

#include "kinds/sustained/sustained_json.h"
#include "kinds/verify/verify_kind.h"
#include "output/json/storage_json.h"

namespace velmora {

namespace {

// Builds the capacity check's part of a run's JSON from its settings and outcome. The write
// methods each fill the Json they are handed, and the helpers before them build the nested values.
// A direction that took no samples keeps its speed and cache members, but as null, so a reader can
// tell "did not run" from a measured zero. The functions that name an enumerator end in a return
// after the switch, which answers for a value outside the enumeration with the least claiming or
// the plain default name.
const char* driveCacheName(DriveCacheCheck check)
{
    switch (check) {
    case DriveCacheCheck::NotRuledOut: return "not-ruled-out";
    case DriveCacheCheck::NotRemounted: return "not-remounted";
    case DriveCacheCheck::Remounted: return "remounted";
    case DriveCacheCheck::RemountUnknown: return "remount-unknown";
    }
    return "not-ruled-out";
}

// {"verdict", "reason"} of a direction that ran; null for one that did not.
Json cacheJson(bool ran, const CacheJudgement& cache)
{
    if (!ran) return Json();
    Json json;
    json["verdict"] = verdictText(cache.verdict);
    json["reason"] = cache.reason;
    return json;
}

Json trafficJson(const DeviceTraffic& traffic)
{
    // Starts from an explicit object because a default-made Json is null and would stay null if no
    // member were set.
    Json json = Json::object();
    setTraffic(json, traffic);
    return json;
}

// {"cellBytes", "cells": [[ok, changed, corrupted, overwritten, stale, unreadable], ...]}.
Json mapJson(const SpaceMap& map)
{
    Json json;
    json["cellBytes"] = map.cellBytes();
    // The reference stays good because nothing else is added to json while the cells are filled.
    Json& cells = json["cells"] = Json::array();
    for (const SectorCounts& cell : map.cells()) cells.push_back(cell.sectors);
    return json;
}

}  // namespace

const char* capacityModeName(CapacityMode mode)
{
    switch (mode) {
    case CapacityMode::Check: return "check";
    case CapacityMode::Keep: return "keep";
    case CapacityMode::VerifyKept: return "verify-kept";
    }
    return "check";
}

// The return after the switch is "not-checked", so an unexpected value can never read as a genuine
// drive.
const char* capacityVerdictName(CapacityVerdict verdict)
{
    switch (verdict) {
    case CapacityVerdict::Kept: return "kept";
    case CapacityVerdict::FakeWrapping: return "fake-wrapping";
    case CapacityVerdict::FakeLosing: return "fake-losing";
    case CapacityVerdict::DataLost: return "data-lost";
    case CapacityVerdict::NotChecked: return "not-checked";
    case CapacityVerdict::Incomplete: return "incomplete";
    case CapacityVerdict::Genuine: return "genuine";
    }
    return "not-checked";
}

const char* VerifyJson::profile() const
{
    return verifyKind().jsonProfile();
}

void VerifyJson::writeRequest(Json& run) const
{
    run["mode"] = capacityModeName(capacityMode(m_settings));
    run["targetBytes"] = m_outcome.targetBytes;
    // A set amount takes the place of the share, so percentFree is then null: a run with
    // --gigabytes 4 shows its targetBytes and no percentage.
    run["percentFree"] = m_settings.amountBytes ? Json() : Json(m_settings.percentFree);
    run["fileBytes"] = m_outcome.fileBytes;
    run["intervalMs"] = m_outcome.intervalMs;
}

void VerifyJson::writeFacts(Json& run) const
{
    run["engine"] = m_outcome.engine;
    // Written as text because a reader that keeps JSON numbers as doubles rounds integers above
    // 2^53, and a rounded seed is a different seed.
    run["seed"] = std::to_string(m_outcome.seed);
}

void VerifyJson::writeRecords(Json& run) const
{
    const CapacityCheckOutcome& o = m_outcome;
    const std::optional<uint64_t> firstBad = o.tally.firstBadBytes();
    run["verdict"] = capacityVerdictName(capacityVerdict(o));
    run["verdictText"] = capacityVerdictText(o);
    run["usableBytes"] = usableCapacityBytes(o);
    // Null, not 0, when no sector was bad: byte 0 is a place where the first bad sector can be.
    run["firstBadByte"] = firstBad ? Json(*firstBad) : Json();
    run["writtenBytes"] = o.writtenBytes;
    run["readBytes"] = o.readBytes;
    run["readBackComplete"] = o.readBackComplete;
    run["filledEarly"] = o.filledEarly;
    for (size_t c = 0; c < kSectorClasses; ++c) {
        const auto sectorClass = static_cast<SectorClass>(c);
        // The member's name is the class name plus "Sectors", such as okSectors. The figure table
        // in verify_kind.cpp asks for these names, so the two have to change together.
        run[std::string(sectorClassName(sectorClass)) + "Sectors"] = o.tally.counts()[sectorClass];
    }
    // Whether a direction ran is told by its samples alone; all the nulls below follow from these
    // two flags.
    const bool wrote = !o.writeSamples.empty();
    const bool read = !o.readSamples.empty();
    run["writeMbPerSec"] = wrote ? jsonReal(o.writeMbPerSec) : Json();
    run["writeSlowestPercentMbPerSec"] =
        wrote ? jsonReal(o.writeFindings.slowestPercentMbPerSec) : Json();
    run["writeCacheBytes"] =
        o.writeFindings.cacheEndInterval ? Json(o.writeFindings.cacheBytes) : Json();
    run["readMbPerSec"] = read ? jsonReal(o.readMbPerSec) : Json();
    run["readSlowestPercentMbPerSec"] =
        read ? jsonReal(o.readFindings.slowestPercentMbPerSec) : Json();
    // The read-back's judgement stands for the whole run when there was a read-back, else the
    // write's; both are also written on their own below.
    const CacheJudgement& cache = read ? o.readCache : o.writeCache;
    setCache(run, cache.verdict == CacheVerdict::Bypassed, cache);
    run["writeCache"] = cacheJson(wrote, o.writeCache);
    run["readCache"] = cacheJson(read, o.readCache);
    run["writeTraffic"] = trafficJson(o.writeTraffic);
    run["readTraffic"] = trafficJson(o.readTraffic);
    // The drive's own cache matters to what was read back, so without a read-back there is nothing
    // to say.
    run["driveCache"] = read ? Json(driveCacheName(o.driveCache)) : Json();
    run["driveCacheText"] = read ? Json(driveCacheText(o)) : Json();
    run["markLost"] = o.markLost;
    if (o.keptDirectory.empty()) {
        run["keptDirectory"] = Json();
    } else {
        setPath(run, "keptDirectory", o.keptDirectory);
    }
    run["map"] = mapJson(o.map);
    run["writeSamples"] = timelineSamplesJson(o.writeSamples, 0);
    run["readSamples"] = timelineSamplesJson(o.readSamples, 0);
}

}  // namespace velmora
