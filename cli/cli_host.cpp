// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/cli_host.h"

#include <utility>

namespace velmora {

// Keeps the scores and copy pairs of a run in two maps keyed by ScoreId. GetValue and GetPair look
// up without inserting, so an id not stored yet reads as 0 or an empty ScorePair. TestStarting
// writes one flushed line, or nothing when the stream is null.
CliHost::CliHost(HostRequest request, std::ostream* progress)
    : m_request(std::move(request)), m_progress(progress)
{
}

int32_t CliHost::GetValue(ScoreId id)
{
    auto it = m_values.find(id);
    return it == m_values.end() ? 0 : it->second;
}

void CliHost::SetPair(ScoreId id, int32_t kbPerSec, int32_t opsPerMin)
{
    m_pairs[id] = ScorePair{kbPerSec, opsPerMin};
}

void CliHost::TestStarting(const std::string& name, int number, int count)
{
    if (!m_progress) return;
    *m_progress << name << " (" << number << '/' << count << ")\n";
    m_progress->flush();
}

ScorePair CliHost::GetPair(ScoreId id)
{
    auto it = m_pairs.find(id);
    return it == m_pairs.end() ? ScorePair{} : it->second;
}

}  // namespace velmora
