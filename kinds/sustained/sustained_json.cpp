// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "kinds/sustained/sustained_json.h"

#include <nlohmann/json.hpp>

#include "kinds/sustained/sustained_kind.h"
#include "output/json/storage_json.h"

namespace velmora {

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
        for (size_t i = 0; i < sensors; ++i) celsius.push_back(jsonReal(s.celsius[i]));
        sample["celsius"] = std::move(celsius);
        list.push_back(std::move(sample));
    }
    return list;
}

const char* SustainedJson::profile() const
{
    return sustainedKind().jsonProfile();
}

void SustainedJson::writeRequest(Json& run) const
{
    run["targetBytes"] = m_outcome.targetBytes;
    run["maxSeconds"] = m_settings.maxSeconds;
    run["intervalMs"] = m_settings.intervalMs;
    run["readBack"] = m_settings.readBack;
}

void SustainedJson::writeFacts(Json& run) const
{
    run["engine"] = m_outcome.engine;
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
    run["bytesWritten"] = m_outcome.samples.empty() ? 0 : m_outcome.samples.back().bytesWritten;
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
