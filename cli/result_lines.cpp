/*
 * Turns one test's record into a line of text, taking the name and cache mark from the record but
 * the figures from the host, looked up by score.
 */
#include "cli/result_lines.h"

#include "cli/test_names.h"

namespace velmora {

std::string TestResultLine(const TestRecord& record, CliHost& host)
{
    const TestName* test = SingleTestOf(record.score);
    std::string line = test ? std::string(test->caption) : record.name;
    // `test` is null for a composite score, which therefore gets the plain KB/s form under the
    // record's own name.
    if (test && (test->mask & kMaskCopy)) {
        const CopyPair pair = host.Pair(record.score);
        line += " " + std::to_string(pair.opsPerMin) + " ops/min " +
                std::to_string(pair.kbPerSec) + " KB/s";
    } else {
        line += " " + std::to_string(host.GetValue(record.score)) + " KB/s";
    }
    if (!record.cacheBypassed) line += " (cache not bypassed)";
    return line;
}

}  // namespace velmora
