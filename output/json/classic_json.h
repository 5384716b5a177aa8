// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The classic run's members of its JSON: the request, the eleven scores and
// the copy tests' pairs, and each test's record.

#include <cstdint>
#include <string>

#include "engine/classic/classic_run.h"
#include "output/json/run_json.h"

namespace velmora {

struct ClassicJsonRequest {
    uint32_t sizeMb = 0;
    std::string sizeText;  // "100MB"
    uint32_t copySizeBytes = 0;
    std::string copySizeText;  // "1MB"
    bool unitsOpsPerMin = true;
    uint32_t mask = 0;  // the tests selected
};

class ClassicJson final : public RunJsonParts {
public:
    // `scores` holds the run's scores and pairs: the runner's host or the window.
    ClassicJson(ClassicJsonRequest request, const RunOutcome& outcome, RunHost& scores)
        : m_request(std::move(request)), m_outcome(outcome), m_scores(scores)
    {
    }

    void writeRequest(Json& run) const override;
    void writeRecords(Json& run) const override;

private:
    ClassicJsonRequest m_request;
    const RunOutcome& m_outcome;
    RunHost& m_scores;
};

}  // namespace velmora
