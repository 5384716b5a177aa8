// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The sustained write's chart as a widget: draws the timeline it is given
// with the chart code the picture files and printing use.

#include <QWidget>

#include "engine/sustained/sustained_run.h"

namespace velmora {

class SustainedChartView : public QWidget {
public:
    explicit SustainedChartView(QWidget* parent) : QWidget(parent) {}

    // What to draw; it must outlive the view's next paint.
    void setTimeline(const SustainedRunOutcome* timeline)
    {
        m_timeline = timeline;
        update();
    }
    void setDark(bool dark)
    {
        m_dark = dark;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const SustainedRunOutcome* m_timeline = nullptr;
    bool m_dark = false;
};

}  // namespace velmora
