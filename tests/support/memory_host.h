// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A RunHost kept in memory: the test sets the selections the request is
// taken from, the scores live in maps, and every call with an effect or an
// input is logged in order.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/classic/classic_run.h"

namespace velmora::test {

class MemoryHost : public RunHost {
public:
    // What the lists show, for the request a press takes.
    std::optional<std::string> driveRoot;
    std::optional<uint32_t> testSizeMb = 1;
    std::optional<uint32_t> copySizeBytes;
    bool opsPerMin = true;

    std::map<ScoreId, int32_t> values;                     // absent: 0
    std::map<ScoreId, std::pair<int32_t, int32_t>> pairs;  // (KB/s, ops/min)
    // "units", "enable 0", "set 1001", "pair 1004", "start Random Read 3/8", ...
    std::vector<std::string> log;

    // The request and the settings a press of a button with this mask takes.
    RunRequest request() const { return {driveRoot}; }
    ClassicSettings settings(uint32_t mask) const
    {
        ClassicSettings settings;
        settings.sizeMb = testSizeMb;
        settings.copySizeBytes = copySizeBytes;
        settings.unitsOpsPerMin = opsPerMin;
        settings.mask = mask;
        return settings;
    }

    bool unitsOpsPerMin() override
    {
        log.push_back("units");
        return opsPerMin;
    }
    void enableControls(bool enable) override { log.push_back(enable ? "enable 1" : "enable 0"); }
    int32_t getValue(ScoreId id) override
    {
        auto it = values.find(id);
        return it == values.end() ? 0 : it->second;
    }
    void setValue(ScoreId id, int32_t value) override
    {
        log.push_back("set " + std::to_string(id));
        values[id] = value;
    }
    void setPair(ScoreId id, int32_t kbPerSec, int32_t opsPerMin) override
    {
        log.push_back("pair " + std::to_string(id));
        pairs[id] = {kbPerSec, opsPerMin};
    }
    ScorePair getPair(ScoreId id) override
    {
        auto it = pairs.find(id);
        return it == pairs.end() ? ScorePair{} : ScorePair{it->second.first, it->second.second};
    }
    void testStarting(const std::string& name, int number, int count) override
    {
        log.push_back("start " + name + " " + std::to_string(number) + "/" + std::to_string(count));
    }
};

}  // namespace velmora::test
