// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/sustained_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/byte_units.h"
#include "engine/platform/printable_text.h"

namespace velmora {

namespace {

// Turns the outcome of a sustained write into a block of labelled lines. sustainedSummaryText goes
// through the outcome in order: amount and time, one of three write-cache results, the slowest
// part, the temperatures, then the read-back and the cache verdict where there is something to
// tell. formatted puts the numbers into a line, and temperatureRange finds the extremes over the
// whole run. The outcome is only read, so the text can be made again at any time.
std::string formatted(const char* format, double a, double b = 0)
{
    // Holds 95 characters and the null; longer text is cut and would lose its line end, so a
    // format must fit with its figures filled in. A format with one figure ignores b.
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The lowest and highest reading of the sensors over the samples; none when none was read.
std::optional<std::pair<double, double>> temperatureRange(const SustainedRunOutcome& outcome)
{
    std::optional<std::pair<double, double>> range;
    // The sensors share one range: 41 and 38 in one sample and 55 in the next give 38 to 55. NaN
    // stands for a missing reading and is skipped. Each sample needs an entry for each sensor.
    for (const SustainedSample& s : outcome.samples) {
        for (size_t i = 0; i < outcome.sensors.size(); ++i) {
            if (std::isnan(s.celsius[i])) continue;
            if (!range) range = std::pair{s.celsius[i], s.celsius[i]};
            range->first = std::min(range->first, s.celsius[i]);
            range->second = std::max(range->second, s.celsius[i]);
        }
    }
    return range;
}

}  // namespace

std::string sustainedSummaryText(const SustainedRunOutcome& outcome)
{
    const WriteCacheFindings& f = outcome.findings;
    // bytesWritten is a running total, so the last sample holds the whole amount; a run without
    // samples shows 0.
    const double writtenGiB =
        outcome.samples.empty() ? 0 : gibOf(outcome.samples.back().bytesWritten);
    const double seconds = outcome.samples.empty() ? 0 : outcome.samples.back().endMs / 1000.0;
    // A write of a few seconds keeps its tenths: "in 0 s" says nothing.
    std::string text = formatted("Written            %.2f GiB", writtenGiB) +
                       formatted(seconds < 10 ? " in %.1f s" : " in %.0f s", seconds) +
                       (outcome.timeLimitReached ? " (the time limit)" : "") + "\n";
    // A cache end that was found comes first, and only this branch prints two speeds. The other
    // two print inCacheMbPerSec as the single speed.
    if (f.cacheEndInterval) {
        text += formatted("Write cache        %.2f GiB, then the speed fell for good\n",
                          gibOf(f.cacheBytes));
        text += formatted("Speed in cache     %.1f MB/s\n", f.inCacheMbPerSec);
        text += formatted("Speed after it     %.1f MB/s\n", f.afterCacheMbPerSec.value_or(0));
    } else if (f.tooFewIntervals) {
        text += formatted("Write cache        too short to find a cache: %.0f samples\n",
                          static_cast<double>(outcome.samples.size()));
        text += formatted("Speed              %.1f MB/s\n", f.inCacheMbPerSec);
    } else {
        text += formatted("Write cache        no cache exhaustion within %.2f GiB\n", writtenGiB);
        text += formatted("Speed              %.1f MB/s\n", f.inCacheMbPerSec);
    }
    text += formatted("Slowest 1 %%        %.1f MB/s\n", f.slowestPercentMbPerSec);
    // The ratio is shown as a percentage: 0.873 prints as 87.3 %.
    text += formatted("Consistency        %.1f %% (slowest 1 %% / fastest 1 %%)\n",
                      f.consistency * 100);
    // The throttling line depends on a reading too: without one, "none seen" would claim something
    // that was not measured.
    if (const auto range = temperatureRange(outcome)) {
        text += formatted("Temperature        %.0f to %.0f °C\n", range->first, range->second);
        text +=
            f.throttledIntervals.empty()
                ? std::string("Throttling         none seen\n")
                : formatted("Throttling         %.0f intervals slowed at a warning temperature\n",
                            static_cast<double>(f.throttledIntervals.size()));
    } else {
        text += "Temperature        not exposed by this drive\n";
    }
    if (!outcome.readSamples.empty()) {
        std::vector<double> speeds;
        for (const SustainedSample& s : outcome.readSamples) speeds.push_back(s.mbPerSec);
        std::sort(speeds.begin(), speeds.end());
        // With an even count this is the upper of the two middle speeds: of four sorted speeds,
        // the third.
        text += formatted("Read back          %.1f MB/s (median)\n", speeds[speeds.size() / 2]);
    }
    // The line end is added after the escaping, so it remains a real one.
    if (outcome.cache.verdict != CacheVerdict::Bypassed)
        text +=
            withControlsEscaped(std::string("Cache              ") +
                                verdictText(outcome.cache.verdict) + ": " + outcome.cache.reason) +
            "\n";
    text += "MB/s: 10^6 bytes per second; GiB: 2^30 bytes. Engine: " + outcome.engine + ".\n";
    return text;
}

}  // namespace velmora
