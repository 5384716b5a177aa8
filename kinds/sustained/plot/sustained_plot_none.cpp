// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A build without Qt draws no pictures.

#include "kinds/sustained/sustained_plot.h"

namespace velmora {

std::optional<std::string> writeSustainedPlot(const std::string&, const SustainedRunOutcome&)
{
    return "this build of VELMORA draws no pictures (built without Qt)";
}

void paintSustainedCardChart(QPainter&, const QRectF&, const Json&, bool) {}

}  // namespace velmora
