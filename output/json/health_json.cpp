// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/json/health_json.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>

#include "engine/platform/utc_text.h"

namespace velmora {

namespace {

template <typename Number>
Json optionalNumber(const std::optional<Number>& value)
{
    if (!value) return nullptr;
    if constexpr (std::is_floating_point_v<Number>) return jsonReal(*value);
    else return *value;
}

const char* assessmentText(HealthAssessment assessment)
{
    switch (assessment) {
    case HealthAssessment::Passed: return "passed";
    case HealthAssessment::Failing: return "failing";
    case HealthAssessment::Unknown: break;
    }
    return "unknown";
}

Json timeJson(const std::optional<int64_t>& seconds)
{
    if (!seconds) return nullptr;
    return utcText(std::chrono::system_clock::from_time_t(static_cast<std::time_t>(*seconds)));
}

Json proofJson(const DriveWriteProof& proof)
{
    return {{"counted", proof.counted},
            {"runBytes", proof.runBytes},
            {"driveBytes", proof.counted ? Json(proof.driveBytes) : Json()},
            {"granularityBytes", proof.granularityBytes}};
}

}  // namespace

Json driveHealthJson(const DriveHealth& health)
{
    Json json;
    json["readable"] = health.readable();
    json["source"] = health.source;
    json["unreadable"] = health.unreadable;
    json["protocol"] = health.protocol;
    json["assessment"] = assessmentText(health.assessment);
    json["percentUsed"] = optionalNumber(health.percentUsed);
    json["dataWrittenBytes"] = optionalNumber(health.dataWrittenBytes);
    json["dataReadBytes"] = optionalNumber(health.dataReadBytes);
    json["lbasWritten"] = optionalNumber(health.lbasWritten);
    json["lbasRead"] = optionalNumber(health.lbasRead);
    json["powerOnHours"] = optionalNumber(health.powerOnHours);
    json["powerCycles"] = optionalNumber(health.powerCycles);
    json["unsafeShutdowns"] = optionalNumber(health.unsafeShutdowns);
    json["mediaErrors"] = optionalNumber(health.mediaErrors);
    json["errorLogEntries"] = optionalNumber(health.errorLogEntries);
    json["crcErrors"] = optionalNumber(health.crcErrors);
    json["reallocatedSectors"] = optionalNumber(health.reallocatedSectors);
    json["pendingSectors"] = optionalNumber(health.pendingSectors);
    json["availableSparePercent"] = optionalNumber(health.availableSparePercent);
    json["spareThresholdPercent"] = optionalNumber(health.spareThresholdPercent);
    json["temperatureCelsius"] = optionalNumber(health.temperatureCelsius);
    json["warningCelsius"] = optionalNumber(health.warningCelsius);
    json["criticalCelsius"] = optionalNumber(health.criticalCelsius);
    json["criticalWarnings"] = health.criticalWarnings;
    json["failingAttributes"] = optionalNumber(health.failingAttributes);
    json["updatedAt"] = timeJson(health.updatedAtSeconds);
    json["warnings"] = healthWarnings(health);
    return json;
}

Json driveJson(const DriveRecord& drive)
{
    const DriveIdentity& identity = drive.identity;
    Json json;
    json["device"] = identity.device;
    json["transport"] = identity.transport;
    json["model"] = identity.model;
    json["vendor"] = identity.vendor;
    // The serial itself only where the user asked for it.
    if (!identity.serial.empty()) json["serial"] = identity.serial;
    json["serialHash"] = identity.serialHash;
    json["firmware"] = identity.firmware;
    json["capacityBytes"] = optionalNumber(identity.capacityBytes);
    json["interface"] = identity.interfaceName;
    json["form"] = identity.form;
    json["rotationRpm"] = optionalNumber(identity.rotationRpm);
    json["sources"] = identity.sources;
    json["health"] = driveHealthJson(drive.health);
    if (drive.after) json["healthAfter"] = driveHealthJson(*drive.after);
    if (drive.proof) json["writeProof"] = proofJson(*drive.proof);
    return json;
}

Json conditionsJson(const RunConditions& conditions)
{
    Json json;
    json["fillPercent"] = optionalNumber(conditions.fillPercent());
    json["fillBand"] = fillBandToken(conditions.fillBand());
    json["usedBytes"] = optionalNumber(conditions.usedBytes);
    json["availableBytes"] = optionalNumber(conditions.availableBytes);
    json["discardOptions"] = conditions.discardOptions;
    Json& devices = json["devices"] = Json::array();
    for (const DeviceConditions& device : conditions.devices)
        devices.push_back({{"device", device.device},
                           {"writeCache", device.writeCache},
                           {"discardGranularityBytes",
                            optionalNumber(device.discardGranularityBytes)}});
    json["writeCache"] = conditions.writeCache();
    json["fstrimTimer"] = conditions.fstrimTimerKnown;
    json["fstrimLastRunAt"] = timeJson(conditions.fstrimLastRunSeconds);
    json["workFileBlocks"] = workFileBlocksToken(conditions.workFileBlocks);
    return json;
}

void setDriveFacts(Json& run, const RunEnd& end)
{
    Json& drives = run["drives"] = Json::array();
    for (const DriveRecord& drive : end.drives) drives.push_back(driveJson(drive));
    if (end.conditions) run["conditions"] = conditionsJson(*end.conditions);
}

}  // namespace velmora
