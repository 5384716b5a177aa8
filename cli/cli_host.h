// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The headless runner's RunHost: the units chosen on the command line, the
// eleven scores and four copy pairs in memory, and progress lines on a stream.

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "cli/progress_lines.h"
#include "engine/classic/classic_run.h"

namespace velmora {

class CliHost final : public RunHost {
public:
    // progress: where "Random Read (3/8)" lines go; nullptr for none.
    CliHost(bool unitsOpsPerMin, std::ostream* progress)
        : m_unitsOpsPerMin(unitsOpsPerMin), m_progress(progress)
    {
    }

    bool unitsOpsPerMin() override { return m_unitsOpsPerMin; }
    void enableControls(bool) override {}
    int32_t getValue(ScoreId id) override;
    void setValue(ScoreId id, int32_t value) override { m_values[id] = value; }
    void setPair(ScoreId id, int32_t kbPerSec, int32_t opsPerMin) override;
    ScorePair getPair(ScoreId id) override;
    void testStarting(const std::string& name, int number, int count) override
    {
        printProgress(m_progress, name, number, count);
    }

private:
    bool m_unitsOpsPerMin;
    std::ostream* m_progress;
    std::map<ScoreId, int32_t> m_values;
    std::map<ScoreId, ScorePair> m_pairs;
};

}  // namespace velmora
