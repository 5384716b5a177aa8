// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What repeated runs of a test say about its figure: the median shown, and
// the 95 % confidence interval of the runs' mean by Student's t (the
// distribution-free interval of a median from order statistics cannot reach
// 95 % with fewer than six runs, and a test is repeated at most nine times).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmora {

// The median of some values (of an even count the middle two's mean); 0 for none.
double medianOf(std::vector<double> values);

struct ConfidenceInterval {
    double low = 0;
    double high = 0;
    uint32_t runs = 0;  // the runs it was drawn from
};

// Student's t at 97.5 % for `degrees` degrees of freedom (at least 1).
double studentT975(uint32_t degrees);

// mean ± t(0.975, n − 1) · s / √n of the runs' values, its low end no less
// than 0 (no figure of a run is); none for fewer than two.
std::optional<ConfidenceInterval> confidenceInterval95(std::span<const double> values);

// Both ends of the interval within ±percent % of the figure.
bool withinPercent(const ConfidenceInterval& interval, double figure, double percent);

// The two intervals have no value in common: the change between them is
// significant. A documented test that never calls overlapping intervals
// apart (where Welch's t, on the same runs, may).
bool intervalsApart(const ConfidenceInterval& a, const ConfidenceInterval& b);

}  // namespace velmora
