// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/figure_text.h"

#include <cmath>
#include <cstdio>

namespace velmora {

std::string figureText(double value)
{
    const int decimals = std::fabs(value) >= 1000 ? 0 : std::fabs(value) >= 10 ? 1 : 2;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string intervalText(double figure, std::string_view unit, const ConfidenceInterval& interval)
{
    // A score is a whole number, and shows as one.
    const std::string shown = figure == std::round(figure) && std::fabs(figure) >= 10
                                  ? std::to_string(static_cast<long long>(figure))
                                  : figureText(figure);
    return shown + ' ' + std::string(unit) + ", 95% between " + figureText(interval.low) + " and " +
           figureText(interval.high) + " over " + std::to_string(interval.runs) + " runs";
}

}  // namespace velmora
