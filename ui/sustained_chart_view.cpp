// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/sustained_chart_view.h"

#include <QPainter>

#include "output/qt_sustained_chart.h"

namespace velmora {

// Paints the timeline that setTimeline pointed to, read anew at each paint, or an empty outcome
// while no timeline has been set.
void SustainedChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    static const SustainedRunOutcome kNothingYet;
    paintSustainedChart(painter, rect(), m_timeline ? *m_timeline : kNothingYet,
                        chartColours(m_dark));
}

}  // namespace velmora
