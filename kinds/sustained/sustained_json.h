// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The sustained write's members of its JSON: the request, the engine, seed
// and sensors, what the timeline shows and every sample.

#include <cstdint>
#include <vector>

#include "engine/sustained/sustained_run.h"
#include "output/json/run_json.h"

namespace velmora {

class SustainedJson final : public RunJsonParts {
public:
    SustainedJson(const SustainedSettings& settings, const SustainedRunOutcome& outcome)
        : m_settings(settings), m_outcome(outcome)
    {
    }

    const char* profile() const override;
    void writeRequest(Json& run) const override;
    void writeFacts(Json& run) const override;
    void writeRecords(Json& run) const override;

private:
    SustainedSettings m_settings;
    const SustainedRunOutcome& m_outcome;
};

// A timeline's samples as the JSON holds them (the capacity check's too):
// each with its end, its bytes so far, its speeds and the sensors' readings.
Json timelineSamplesJson(const std::vector<SustainedSample>& samples, size_t sensors);

// What the chart draws of a run, read back from its JSON: the samples, the
// sensors and what the timeline showed; what is missing or of another type
// stays empty.
SustainedRunOutcome sustainedOutcomeOf(const Json& run);

}  // namespace velmora
