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

// The size lists' texts of the settings' sizes, as the JSON and the report
// name them: "100MB", "1MB"; empty for a size the list lacks.
std::string sizeText(const ClassicSettings& settings);
std::string copySizeText(const ClassicSettings& settings);

class ClassicJson final : public RunJsonParts {
public:
    // `scores` holds the run's scores and pairs: the runner's host or the window.
    ClassicJson(const ClassicSettings& settings, const RunOutcome& outcome, RunHost& scores)
        : m_settings(settings), m_outcome(outcome), m_scores(scores)
    {
    }

    const char* profile() const override;
    void writeRequest(Json& run) const override;
    void writeRecords(Json& run) const override;

private:
    ClassicSettings m_settings;
    const RunOutcome& m_outcome;
    RunHost& m_scores;
};

}  // namespace velmora
