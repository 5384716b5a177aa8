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

class DepthJson final : public RunJsonParts {
public:
    DepthJson(const DepthSettings& settings, const DepthRunOutcome& outcome)
        : m_settings(settings), m_outcome(outcome)
    {
    }

    const char* profile() const override;
    void writeRequest(Json& run) const override;
    void writeFacts(Json& run) const override;
    void writeRecords(Json& run) const override;

private:
    DepthSettings m_settings;
    const DepthRunOutcome& m_outcome;
};

}  // namespace velmora
