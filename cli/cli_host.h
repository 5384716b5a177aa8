// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The headless runner's RunHost: the run's request as fixed values, the
// eleven scores and four copy pairs in memory, and progress lines on a stream.

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "engine/run.h"

namespace velmora {

struct HostRequest {
    std::string driveItemText;
    uint32_t sizeMb = 0;
    uint32_t copySizeBytes = 0;
    bool unitsOpsPerMin = true;
};

class CliHost final : public RunHost {
public:
    // progress: where "Random Read (3/8)" lines go; nullptr for none.
    CliHost(HostRequest request, std::ostream* progress);

    std::optional<std::string> SelectedDriveText() override { return m_request.driveItemText; }
    std::optional<uint32_t> SelectedTestSizeMb() override { return m_request.sizeMb; }
    std::optional<uint32_t> SelectedCopySizeBytes() override { return m_request.copySizeBytes; }
    bool UnitsOpsPerMin() override { return m_request.unitsOpsPerMin; }
    void EnableControls(bool) override {}
    int32_t GetValue(ScoreId id) override;
    void SetValue(ScoreId id, int32_t value) override { m_values[id] = value; }
    void SetPair(ScoreId id, int32_t kbPerSec, int32_t opsPerMin) override;
    ScorePair GetPair(ScoreId id) override;
    void TestStarting(const std::string& name, int number, int count) override;

private:
    HostRequest m_request;
    std::ostream* m_progress;
    std::map<ScoreId, int32_t> m_values;
    std::map<ScoreId, ScorePair> m_pairs;
};

}  // namespace velmora
