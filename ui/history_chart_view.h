// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The history window's chart of one figure over the kept runs.

#include <QWidget>

#include "output/qt_history_chart.h"

namespace velmora {

class HistoryChartView : public QWidget {
public:
    explicit HistoryChartView(QWidget* parent) : QWidget(parent) {}

    void setHistory(FigureHistory history)
    {
        m_history = std::move(history);
        update();
    }
    const FigureHistory& history() const { return m_history; }
    void setDark(bool dark)
    {
        m_dark = dark;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FigureHistory m_history;
    bool m_dark = false;
};

}  // namespace velmora
