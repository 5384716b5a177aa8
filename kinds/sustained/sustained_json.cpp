// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "kinds/sustained/sustained_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "kinds/sustained/sustained_kind.h"
#include "output/json/storage_json.h"

namespace velmora {

// Writes a sustained run's outcome as JSON and reads such JSON back into an outcome for the chart.
// SustainedJson holds a reference to the outcome, so its write methods show whatever the run has
// filled in by then. The reader uses the same keys and replaces missing or wrongly typed members
// with defaults instead of failing. The sensor list ties both directions together: a sample's
// celsius array has one entry for each sensor, in the same order.
Json timelineSamplesJson(const std::vector<SustainedSample>& samples, size_t sensors)
{
    Json list = Json::array();
    for (const SustainedSample& s : samples) {
        Json sample;
        sample["endMs"] = s.endMs;
        sample["bytes"] = s.bytesWritten;
        sample["mbPerSec"] = jsonReal(s.mbPerSec);
        sample["iops"] = jsonReal(s.iops);
        sample["p99LatencyUs"] = jsonReal(s.p99LatencyUs);
        Json celsius = Json::array();
        // The index is the sensor's place in the run's sensor list, so sensors must not exceed the
        // entries s.celsius holds.
        for (size_t i = 0; i < sensors; ++i) celsius.push_back(jsonReal(s.celsius[i]));
        sample["celsius"] = std::move(celsius);
        list.push_back(std::move(sample));
    }
    return list;
}

namespace {

// A null counts as missing, like an absent key or a text. Callers pass NAN where 0 could be
// mistaken for a real reading.
double realAt(const Json& object, const char* key, double missing = 0)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : missing;
}

// Takes unsigned integers only: -1, 2.5 or "7" gives 0, the same as an absent key.
uint64_t countAt(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_number_unsigned() ? it->get<uint64_t>() : 0;
}

// An absent key or a member that is no array gives an empty list, and items that are not objects
// are left out.
std::vector<SustainedSample> samplesOf(const Json& run, const char* key, size_t sensors)
{
    std::vector<SustainedSample> samples;
    const auto list = run.find(key);
    if (list == run.end() || !list->is_array()) return samples;
    for (const Json& item : *list) {
        if (!item.is_object()) continue;
        SustainedSample s;
        s.endMs = static_cast<int64_t>(countAt(item, "endMs"));
        s.bytesWritten = countAt(item, "bytes");
        s.mbPerSec = realAt(item, "mbPerSec");
        s.iops = realAt(item, "iops");
        s.p99LatencyUs = realAt(item, "p99LatencyUs", NAN);
        const auto celsius = item.find("celsius");
        // The smallest of the three sizes bounds the loop: with 2 sensors and 3 stored readings, 2
        // are read. A reading that is not a number becomes NAN, so it cannot pass for 0 degrees.
        if (celsius != item.end() && celsius->is_array())
            for (size_t i = 0; i < std::min({sensors, celsius->size(), s.celsius.size()}); ++i)
                s.celsius[i] = (*celsius)[i].is_number() ? (*celsius)[i].get<double>() : NAN;
        samples.push_back(s);
    }
    return samples;
}

}  // namespace

// The order of reading matters: the sensors bound the readings taken from each sample, and the
// number of samples then bounds the interval indexes in the findings. A run that is no object
// gives a default outcome.
SustainedRunOutcome sustainedOutcomeOf(const Json& run)
{
    SustainedRunOutcome outcome;
    if (!run.is_object()) return outcome;
    outcome.targetBytes = countAt(run, "targetBytes");
    const auto limit = run.find("timeLimitReached");
    outcome.timeLimitReached = limit != run.end() && limit->is_boolean() && limit->get<bool>();
    const auto sensors = run.find("sensors");
    if (sensors != run.end() && sensors->is_array()) {
        for (const Json& item : *sensors) {
            if (!item.is_object() || outcome.sensors.size() == kMaxDriveSensors) continue;
            DriveSensor sensor;
            if (const auto label = item.find("label"); label != item.end() && label->is_string())
                sensor.label = label->get<std::string>();
            sensor.warningCelsius = realAt(item, "warningCelsius", NAN);
            sensor.criticalCelsius = realAt(item, "criticalCelsius", NAN);
            outcome.sensors.push_back(std::move(sensor));
        }
    }
    outcome.samples = samplesOf(run, "samples", outcome.sensors.size());
    outcome.readSamples = samplesOf(run, "readSamples", outcome.sensors.size());
    WriteCacheFindings& f = outcome.findings;
    // Null, which writeRecords stores when no cache end was found, leaves this empty. A larger
    // number is cut to the sample count: 12 with 10 samples becomes 10, one past the last index.
    if (const auto end = run.find("cacheEndInterval");
        end != run.end() && end->is_number_unsigned())
        f.cacheEndInterval = std::min<uint64_t>(end->get<uint64_t>(), outcome.samples.size());
    // Not a member of the JSON, so it is worked out again from what was read.
    f.tooFewIntervals = !f.cacheEndInterval && outcome.samples.size() < kFewestSamplesToTell;
    f.cacheBytes = countAt(run, "cacheBytes");
    f.inCacheMbPerSec = realAt(run, "inCacheMbPerSec");
    // Kept optional, so that no figure after the cache stays distinct from a speed of 0.
    if (const auto after = run.find("afterCacheMbPerSec"); after != run.end() && after->is_number())
        f.afterCacheMbPerSec = after->get<double>();
    f.slowestPercentMbPerSec = realAt(run, "slowestPercentMbPerSec");
    f.consistency = realAt(run, "consistency");
    // These are indexes into the samples, so one equal to the count is dropped too: with 10
    // samples, 9 stays and 10 goes.
    if (const auto throttled = run.find("throttledIntervals");
        throttled != run.end() && throttled->is_array())
        for (const Json& i : *throttled)
            if (i.is_number_unsigned() && i.get<uint64_t>() < outcome.samples.size())
                f.throttledIntervals.push_back(i.get<size_t>());
    return outcome;
}

const char* SustainedJson::profile() const
{
    return sustainedKind().jsonProfile();
}

void SustainedJson::writeRequest(Json& run) const
{
    // Taken from the outcome, unlike the other members here, because the settings may give only a
    // share of the free space and not an amount.
    run["targetBytes"] = m_outcome.targetBytes;
    run["maxSeconds"] = m_settings.maxSeconds;
    run["intervalMs"] = m_settings.intervalMs;
    run["readBack"] = m_settings.readBack;
}

void SustainedJson::writeFacts(Json& run) const
{
    run["engine"] = m_outcome.engine;
    // Written as text because many JSON readers hold numbers as doubles, which are exact only up
    // to 2^53.
    run["seed"] = std::to_string(m_outcome.seed);
    Json sensors = Json::array();
    for (const DriveSensor& sensor : m_outcome.sensors) {
        Json item;
        item["label"] = sensor.label;
        item["warningCelsius"] = jsonReal(sensor.warningCelsius);
        item["criticalCelsius"] = jsonReal(sensor.criticalCelsius);
        sensors.push_back(std::move(item));
    }
    run["sensors"] = std::move(sensors);
}

void SustainedJson::writeRecords(Json& run) const
{
    const WriteCacheFindings& f = m_outcome.findings;
    run["timeLimitReached"] = m_outcome.timeLimitReached;
    // bytesWritten counts up over the run, so the last sample holds the total.
    run["bytesWritten"] = m_outcome.samples.empty() ? 0 : m_outcome.samples.back().bytesWritten;
    // Without a cache end the size is null, not 0, so that it does not read as a cache of no
    // bytes.
    run["cacheBytes"] = f.cacheEndInterval ? Json(f.cacheBytes) : Json();
    run["cacheEndInterval"] = f.cacheEndInterval ? Json(*f.cacheEndInterval) : Json();
    run["inCacheMbPerSec"] = jsonReal(f.inCacheMbPerSec);
    run["afterCacheMbPerSec"] = f.afterCacheMbPerSec ? jsonReal(*f.afterCacheMbPerSec) : Json();
    run["slowestPercentMbPerSec"] = jsonReal(f.slowestPercentMbPerSec);
    run["consistency"] = jsonReal(f.consistency);
    run["throttledIntervals"] = f.throttledIntervals;
    setCache(run, m_outcome.cacheBypassed, m_outcome.cache);
    setTraffic(run, m_outcome.traffic);
    run["samples"] = timelineSamplesJson(m_outcome.samples, m_outcome.sensors.size());
    run["readSamples"] = timelineSamplesJson(m_outcome.readSamples, m_outcome.sensors.size());
}

}  // namespace velmora
