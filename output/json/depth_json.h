// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The queue-depth run's members of its JSON: the request, the engine, seed
// and buffers, and each test's figures, runs and latency histogram.

#include <cstdint>
#include <optional>

#include "engine/depth/depth_run.h"
#include "output/json/run_json.h"

namespace velmora {

struct DepthJsonRequest {
    uint32_t sizeMb = 0;
    uint32_t seconds = 0;
    uint32_t warmupSeconds = 0;
    uint32_t runsPerTest = 1;
    std::optional<uint32_t> mixReadPercent;  // none without Mix tests
    uint32_t mask = 0;                       // the tests selected, Mix rows included
};

class DepthJson final : public RunJsonParts {
public:
    DepthJson(DepthJsonRequest request, const DepthRunOutcome& outcome)
        : m_request(request), m_outcome(outcome)
    {
    }

    const char* profile() const override { return "depth"; }
    void writeRequest(Json& run) const override;
    void writeFacts(Json& run) const override;
    void writeRecords(Json& run) const override;

private:
    DepthJsonRequest m_request;
    const DepthRunOutcome& m_outcome;
};

}  // namespace velmora
