// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "kinds/classic/result_lines.h"

#include "engine/platform/printable_text.h"

namespace velmora {

// Builds a test's line from left to right: the caption with the figures held by the host, the
// number of runs when there are several, and the cache verdict with its reason unless bypassed.
std::string testResultLine(const TestRecord& record, CliHost& host)
{
    const TestRow* test = rowOf(classicTests(), record.score);
    std::string line = test ? std::string(test->caption) : record.name;
    if (test && test->kind == TestKind::Copy) {
        const ScorePair pair = host.getPair(record.score);
        line += " " + std::to_string(pair.opsPerMin) + " ops/min " + std::to_string(pair.kbPerSec) +
                " KB/s";
    } else {
        line += " " + std::to_string(host.getValue(record.score)) + " KB/s";
    }
    if (record.runs.size() > 1)
        line += " (median of " + std::to_string(record.runs.size()) + " runs)";
    if (record.cache.verdict != CacheVerdict::Bypassed) {
        line += std::string(" (cache ") + verdictText(record.cache.verdict) + ": " +
                record.cache.reason + ")";
    }
    // Escaping comes last so that it also covers the record's name and the cache reason.
    return withControlsEscaped(line);
}

}  // namespace velmora
