// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The steady-state rounds of a queue-depth run: a test picked from a list,
// its IOPS round by round with the five rounds the rule weighed marked. The
// queue-depth window opens it after a run in rounds.

#include <vector>

#include <QComboBox>
#include <QDialog>
#include <QWidget>

#include "output/qt_rounds_chart.h"

namespace velmora {

class RoundsChartView : public QWidget {
public:
    explicit RoundsChartView(QWidget* parent) : QWidget(parent) {}
    void setRounds(ChartedRounds rounds);
    const ChartedRounds& rounds() const { return m_rounds; }
    void setDark(bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChartedRounds m_rounds;
    bool m_dark = false;
};

class RoundsDialog : public QDialog {
    Q_OBJECT

public:
    explicit RoundsDialog(QWidget* parent);

    // Each test of the run that went in rounds; the first is drawn.
    void setTests(std::vector<ChartedRounds> tests);
    RoundsChartView& chart() { return m_chart; }

private:
    void showTest(int index);

    QComboBox m_comboTest;
    RoundsChartView m_chart;
    std::vector<ChartedRounds> m_tests;
};

}  // namespace velmora
