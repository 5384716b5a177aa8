// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "kinds/classic/classic_intervals.h"

namespace velmora {

namespace {

// Turns the figures a test record keeps for each run into lists of values, and those lists into 95
// % intervals. Both public functions read the runs through a pointer to member, so KB/s and
// operations per minute share one path, and a copy test alone gets the second figure. One names
// its lists for the JSON; the other pairs each interval with the median and a display unit.
bool isCopyTest(const TestRecord& record)
{
    const TestRow* row = rowOf(classicTests(), record.score);
    return row && row->kind == TestKind::Copy;
}

std::vector<double> valuesOf(const TestRecord& record, int32_t ClassicRunFigures::*figure)
{
    std::vector<double> values;
    for (const ClassicRunFigures& run : record.runs) values.push_back(run.*figure);
    return values;
}

}  // namespace

std::vector<FigureRuns> classicFigureRuns(const TestRecord& record)
{
    std::vector<FigureRuns> figures{{"kbPerSec", valuesOf(record, &ClassicRunFigures::kbPerSec)}};
    if (isCopyTest(record))
        figures.emplace_back("opsPerMin", valuesOf(record, &ClassicRunFigures::opsPerMin));
    return figures;
}

std::vector<ReportInterval> classicIntervals(const std::vector<const TestRecord*>& records)
{
    std::vector<ReportInterval> intervals;
    for (const TestRecord* record : records) {
        // A copy test's figure is in operations first, as its report row is.
        std::vector<std::pair<int32_t ClassicRunFigures::*, const char*>> figures{
            {&ClassicRunFigures::kbPerSec, "KB/s"}};
        if (isCopyTest(*record))
            figures.insert(figures.begin(), {&ClassicRunFigures::opsPerMin, "ops/min"});
        for (const auto& [figure, unit] : figures) {
            const std::vector<double> values = valuesOf(*record, figure);
            const std::optional<ConfidenceInterval> interval = confidenceInterval95(values);
            // A figure without an interval is left out, and the loop goes on with the next.
            if (!interval) continue;
            // An unset `settled` compares unequal to false, so the last member is true for a
            // stored false alone.
            intervals.push_back({record->name, unit,
                                 static_cast<double>(medianScore(record->runs, figure)), *interval,
                                 record->settled == false});
        }
    }
    return intervals;
}

}  // namespace velmora
