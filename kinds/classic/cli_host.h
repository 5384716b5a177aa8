// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner's host of a classic run: the units chosen on the command line,
// the eleven scores and four copy pairs in memory, and progress lines.

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "engine/classic/classic_run.h"
#include "kinds/progress_host.h"

namespace velmora {

class CliHost final : public ProgressHost<RunHost> {
public:
    // progress: where "Random Read (3/8)" lines go; nullptr for none.
    CliHost(bool unitsOpsPerMin, std::ostream* progress)
        : ProgressHost(progress), m_unitsOpsPerMin(unitsOpsPerMin)
    {
    }

    bool unitsOpsPerMin() override { return m_unitsOpsPerMin; }
    int32_t getValue(ScoreId id) override;
    void setValue(ScoreId id, int32_t value) override { m_values[id] = value; }
    void setPair(ScoreId id, int32_t kbPerSec, int32_t opsPerMin) override;
    ScorePair getPair(ScoreId id) override;

private:
    bool m_unitsOpsPerMin;
    std::map<ScoreId, int32_t> m_values;
    std::map<ScoreId, ScorePair> m_pairs;
};

}  // namespace velmora
