// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The queue-depth results' chart as a widget: draws the rows it is given with
// the chart code its picture files use.

#include <utility>
#include <vector>

#include <QWidget>

#include "output/qt_depth_chart.h"

namespace velmora {

class DepthChartView : public QWidget {
public:
    explicit DepthChartView(QWidget* parent) : QWidget(parent) {}

    void setRows(std::vector<DepthChartRow> rows)
    {
        m_rows = std::move(rows);
        update();
    }
    const std::vector<DepthChartRow>& rows() const { return m_rows; }
    void setDark(bool dark)
    {
        m_dark = dark;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<DepthChartRow> m_rows;
    bool m_dark = false;
};

}  // namespace velmora
