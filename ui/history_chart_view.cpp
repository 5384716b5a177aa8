// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/history_chart_view.h"

#include <QPainter>

namespace velmora {

void HistoryChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintHistoryChart(painter, rect(), m_history, chartColours(m_dark));
}

}  // namespace velmora
