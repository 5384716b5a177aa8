// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/depth_chart_view.h"

#include <QPainter>

namespace velmora {

void DepthChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintDepthChart(painter, rect(), m_rows, chartColours(m_dark));
}

}  // namespace velmora
