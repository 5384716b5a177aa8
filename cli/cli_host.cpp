#include "cli/cli_host.h"

#include <utility>

namespace velmora {

namespace {

constexpr ScoreId kCopyButtons[4] = {kScore2K, kScore32K, kScore256K, kScoreVariable};

}  // namespace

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
    m_pairs[id] = CopyPair{kbPerSec, opsPerMin};
}

void CliHost::TestStarting(const std::string& name, int number, int count)
{
    if (!m_progress) return;
    *m_progress << name << " (" << number << '/' << count << ")\n";
    m_progress->flush();
}

CopyPair CliHost::Pair(ScoreId id) const
{
    auto it = m_pairs.find(id);
    return it == m_pairs.end() ? CopyPair{} : it->second;
}

ReportFigures CliHost::Figures()
{
    ReportFigures figures;
    figures.disk = GetValue(kScoreDisk);
    figures.read = GetValue(kScoreRead);
    figures.write = GetValue(kScoreWrite);
    figures.randomRead = GetValue(kScoreRandomRead);
    figures.randomWrite = GetValue(kScoreRandomWrite);
    for (int i = 0; i < 4; ++i) {
        const CopyPair pair = Pair(kCopyButtons[i]);
        figures.copyKbPerSec[i] = pair.kbPerSec;
        figures.copyOpsPerMin[i] = pair.opsPerMin;
    }
    return figures;
}

}  // namespace velmora
