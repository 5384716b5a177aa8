// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A queue-depth test's latency histogram in the runner's JSON and back, so
// runs kept apart (on other machines too) pool into exact percentiles.

#include <map>
#include <optional>
#include <string>

#include "engine/depth/latency_histogram.h"
#include "output/json/json_values.h"

namespace velmora {

// {"subBits", "count", "sumNs", "minNs", "maxNs", "buckets": [[index, count], ...]}
// with the buckets that hold values, by index.
Json latencyHistogramJson(const LatencyHistogram& histogram);

// The histogram such an object gives; nullopt when it is not one of this
// build's resolution (another "subBits" cannot be merged exactly), does not
// hold together, or holds more transfers or a longer one than a run makes.
std::optional<LatencyHistogram> latencyHistogramOf(const Json& json);

// A queue-depth run's histograms by test ("rnd4k-q32t1-read"), of the tests
// that carry one of this build's resolution.
std::map<std::string, LatencyHistogram> latencyHistogramsOf(const Json& run);

}  // namespace velmora
