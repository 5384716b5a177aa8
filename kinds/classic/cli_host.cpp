// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "kinds/classic/cli_host.h"

namespace velmora {

// Keeps scores and pairs in two separate maps; reading an id that was never set gives zeros and
// adds no entry, and setting one again replaces it.
int32_t CliHost::getValue(ScoreId id)
{
    auto it = m_values.find(id);
    return it == m_values.end() ? 0 : it->second;
}

void CliHost::setPair(ScoreId id, int32_t kbPerSec, int32_t opsPerMin)
{
    m_pairs[id] = ScorePair{kbPerSec, opsPerMin};
}

ScorePair CliHost::getPair(ScoreId id)
{
    auto it = m_pairs.find(id);
    return it == m_pairs.end() ? ScorePair{} : it->second;
}

}  // namespace velmora
