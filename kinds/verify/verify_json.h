// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The capacity check's members of its JSON: the request, the engine and
// seed, the verdict with its figures (the usable capacity, the first bad
// sector, the sectors of each class, both directions' speeds and cache
// verdicts, the drive's own cache), the map of the written space and every
// sample of both directions.

#include "engine/verify/capacity_check.h"
#include "engine/verify/capacity_verdict.h"
#include "output/json/run_json.h"

namespace velmora {

class VerifyJson final : public RunJsonParts {
public:
    VerifyJson(const CapacitySettings& settings, const CapacityCheckOutcome& outcome)
        : m_settings(settings), m_outcome(outcome)
    {
    }

    const char* profile() const override;
    void writeRequest(Json& run) const override;
    void writeFacts(Json& run) const override;
    void writeRecords(Json& run) const override;

private:
    CapacitySettings m_settings;
    const CapacityCheckOutcome& m_outcome;
};

// "check", "keep" or "verify-kept": the JSON's "mode".
const char* capacityModeName(CapacityMode mode);
// "genuine", "fake-wrapping", "fake-losing", "data-lost", "not-checked",
// "incomplete" or "kept": the JSON's "verdict".
const char* capacityVerdictName(CapacityVerdict verdict);

}  // namespace velmora
