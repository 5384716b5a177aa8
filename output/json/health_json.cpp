// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/json/health_json.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <time.h>

#include "engine/platform/utc_text.h"

namespace velmora {

namespace {

// Writes a run's drives and conditions into its JSON and reads them back. setDriveFacts builds the
// objects through driveJson and conditionsJson; readDriveFacts takes them apart through driveOf,
// healthOf and conditionsOf. Both directions must agree on key names and on the forms used: null
// for an absent number, UTC text for a time, a token for a choice. The readers check each value's
// type first, so a key renamed on one side only causes no error and its value just stays unset.
template <typename Number>
Json optionalNumber(const std::optional<Number>& value)
{
    // Null keeps the key in the object, and readNumber passes over it on the way back, so an
    // absent value stays distinct from 0.
    if (!value) return nullptr;
    if constexpr (std::is_floating_point_v<Number>) return jsonReal(*value);
    else return *value;
}

const char* assessmentText(HealthAssessment assessment)
{
    // Without a default case, compilers can warn when a new assessment is not handled here.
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
    // secondsAt parses this text again, so the format utcText uses by default has to keep matching
    // the pattern there.
    return utcText(std::chrono::system_clock::from_time_t(static_cast<std::time_t>(*seconds)));
}

// The growth is null when the drive has no counter, so that it cannot be taken for a measured
// growth of 0.
Json proofJson(const DriveWriteProof& proof)
{
    return {{"counted", proof.counted},
            {"runBytes", proof.runBytes},
            {"driveBytes", proof.counted ? Json(proof.driveBytes) : Json()},
            {"granularityBytes", proof.granularityBytes}};
}

}  // namespace

// "readable" and "warnings" are worked out from the health for those who read the JSON; healthOf
// does not take them back.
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
    // Unlike the numbers above, these two keys are left out altogether when there is nothing to
    // write, and driveOf goes by their presence.
    if (drive.after) json["healthAfter"] = driveHealthJson(*drive.after);
    if (drive.proof) json["writeProof"] = proofJson(*drive.proof);
    return json;
}

// The fill percentage, the fill band and the overall write cache are derived values. conditionsOf
// ignores them and restores the members it can set directly.
Json conditionsJson(const RunConditions& conditions)
{
    Json json;
    json["fillPercent"] = optionalNumber(conditions.fillPercent());
    json["fillBand"] = fillBandToken(conditions.fillBand());
    json["usedBytes"] = optionalNumber(conditions.usedBytes);
    json["availableBytes"] = optionalNumber(conditions.availableBytes);
    json["discardOptions"] = conditions.discardOptions;
    // Starting from an array makes a run without devices write [] and not null. The reference
    // points into json, so the array is filled before further keys are added, which could move it
    // if the object stores its members in a vector.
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

namespace {

// A missing key, a null and a value of another type all give the empty text. The iterator's type
// is checked first because get throws on a mismatch.
std::string textAt(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Leaves `into` untouched when the key is missing or holds no number, so a caller that reuses one
// variable has to reset it in between.
template <typename Number>
void readNumber(const Json& object, const char* key, std::optional<Number>& into)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return;
    // A floating-point target takes whole numbers too, so 3 is read as 3.0. An integer target
    // ignores fractions and negative values.
    if constexpr (std::is_floating_point_v<Number>) into = it->get<double>();
    else if (it->is_number_unsigned()) into = it->get<uint64_t>();
    else if (it->is_number_integer() && it->get<int64_t>() >= 0) into = it->get<int64_t>();
}

bool trueAt(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// Items that are not strings are dropped one by one; the rest keep their order.
std::vector<std::string> textsAt(const Json& object, const char* key)
{
    std::vector<std::string> texts;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return texts;
    for (const Json& item : *it)
        if (item.is_string()) texts.push_back(item.get<std::string>());
    return texts;
}

std::optional<int64_t> secondsAt(const Json& object, const char* key)
{
    const std::string text = textAt(object, key);
    // Zeroed first, as strptime sets only the fields its pattern names.
    std::tm tm{};
    // strptime succeeds once the seconds are read, so whatever follows them, such as a "Z", is not
    // looked at.
    if (text.empty() || !::strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S", &tm)) return std::nullopt;
    // timegm takes the fields as UTC, where mktime would shift them by the local time zone.
    // "1970-01-02T00:00:00" gives 86400.
    return static_cast<int64_t>(::timegm(&tm));
}

DriveHealth healthOf(const Json& json)
{
    DriveHealth h;
    // Anything but an object gives a health with every member at its default.
    if (!json.is_object()) return h;
    h.source = textAt(json, "source");
    h.unreadable = textAt(json, "unreadable");
    h.protocol = textAt(json, "protocol");
    const std::string assessment = textAt(json, "assessment");
    // Other texts, "unknown" among them, leave the assessment at its default.
    if (assessment == "passed") h.assessment = HealthAssessment::Passed;
    if (assessment == "failing") h.assessment = HealthAssessment::Failing;
    readNumber(json, "percentUsed", h.percentUsed);
    readNumber(json, "dataWrittenBytes", h.dataWrittenBytes);
    readNumber(json, "dataReadBytes", h.dataReadBytes);
    readNumber(json, "lbasWritten", h.lbasWritten);
    readNumber(json, "lbasRead", h.lbasRead);
    readNumber(json, "powerOnHours", h.powerOnHours);
    readNumber(json, "powerCycles", h.powerCycles);
    readNumber(json, "unsafeShutdowns", h.unsafeShutdowns);
    readNumber(json, "mediaErrors", h.mediaErrors);
    readNumber(json, "errorLogEntries", h.errorLogEntries);
    readNumber(json, "crcErrors", h.crcErrors);
    readNumber(json, "reallocatedSectors", h.reallocatedSectors);
    readNumber(json, "pendingSectors", h.pendingSectors);
    readNumber(json, "availableSparePercent", h.availableSparePercent);
    readNumber(json, "spareThresholdPercent", h.spareThresholdPercent);
    readNumber(json, "temperatureCelsius", h.temperatureCelsius);
    readNumber(json, "warningCelsius", h.warningCelsius);
    readNumber(json, "criticalCelsius", h.criticalCelsius);
    h.criticalWarnings = textsAt(json, "criticalWarnings");
    readNumber(json, "failingAttributes", h.failingAttributes);
    h.updatedAtSeconds = secondsAt(json, "updatedAt");
    return h;
}

DriveRecord driveOf(const Json& json)
{
    DriveRecord drive;
    DriveIdentity& identity = drive.identity;
    identity.device = textAt(json, "device");
    identity.transport = textAt(json, "transport");
    identity.model = textAt(json, "model");
    identity.vendor = textAt(json, "vendor");
    // The writer leaves this key out unless a serial was kept. The empty text that results makes
    // identityText fall back to the hash.
    identity.serial = textAt(json, "serial");
    identity.serialHash = textAt(json, "serialHash");
    identity.firmware = textAt(json, "firmware");
    readNumber(json, "capacityBytes", identity.capacityBytes);
    identity.interfaceName = textAt(json, "interface");
    identity.form = textAt(json, "form");
    readNumber(json, "rotationRpm", identity.rotationRpm);
    identity.sources = textsAt(json, "sources");
    if (const auto health = json.find("health"); health != json.end())
        drive.health = healthOf(*health);
    if (const auto after = json.find("healthAfter"); after != json.end())
        drive.after = healthOf(*after);
    const auto proof = json.find("writeProof");
    if (proof != json.end() && proof->is_object()) {
        DriveWriteProof p;
        p.counted = trueAt(*proof, "counted");
        // One optional serves three reads and is reset before each reuse. Without that, the null
        // "driveBytes" of a drive with no counter would leave the run's byte count in place as the
        // drive's growth.
        std::optional<uint64_t> number;
        readNumber(*proof, "runBytes", number);
        p.runBytes = number.value_or(0);
        number.reset();
        readNumber(*proof, "driveBytes", number);
        p.driveBytes = number.value_or(0);
        number.reset();
        readNumber(*proof, "granularityBytes", number);
        // A missing granularity becomes 1 byte, whereas the two byte counts above become 0.
        p.granularityBytes = number.value_or(1);
        drive.proof = p;
    }
    return drive;
}

RunConditions conditionsOf(const Json& json)
{
    RunConditions c;
    readNumber(json, "usedBytes", c.usedBytes);
    readNumber(json, "availableBytes", c.availableBytes);
    c.discardOptions = textsAt(json, "discardOptions");
    const auto devices = json.find("devices");
    if (devices != json.end() && devices->is_array()) {
        for (const Json& item : *devices) {
            if (!item.is_object()) continue;
            // The granularity starts unset and stays so if the next line finds no usable number.
            DeviceConditions device{textAt(item, "device"), textAt(item, "writeCache"), {}};
            readNumber(item, "discardGranularityBytes", device.discardGranularityBytes);
            c.devices.push_back(std::move(device));
        }
    }
    c.fstrimTimerKnown = trueAt(json, "fstrimTimer");
    c.fstrimLastRunSeconds = secondsAt(json, "fstrimLastRunAt");
    const std::string blocks = textAt(json, "workFileBlocks");
    // Compares with the tokens the writer itself uses, so the two sides cannot drift apart. Any
    // other text leaves the default.
    for (WorkFileBlocks b : {WorkFileBlocks::Fresh, WorkFileBlocks::Written})
        if (blocks == workFileBlocksToken(b)) c.workFileBlocks = b;
    return c;
}

}  // namespace

// Adds to the drives already in `end` without clearing them, so reading into the same `end` twice
// lists each drive twice. The conditions are replaced, but only when the JSON has them as an
// object.
void readDriveFacts(const Json& run, RunEnd& end)
{
    if (!run.is_object()) return;
    const auto drives = run.find("drives");
    if (drives != run.end() && drives->is_array())
        for (const Json& item : *drives)
            if (item.is_object()) end.drives.push_back(driveOf(item));
    // A run without this key leaves end.conditions as it was, and driveFactLines then writes no
    // conditions line if it was unset.
    const auto conditions = run.find("conditions");
    if (conditions != run.end() && conditions->is_object())
        end.conditions = conditionsOf(*conditions);
}

void setDriveFacts(Json& run, const RunEnd& end)
{
    // Replaces any earlier list and is written even when no drive is known, as []. The reference
    // is finished with before "conditions" is added to the same object.
    Json& drives = run["drives"] = Json::array();
    for (const DriveRecord& drive : end.drives) drives.push_back(driveJson(drive));
    if (end.conditions) run["conditions"] = conditionsJson(*end.conditions);
}

}  // namespace velmora
