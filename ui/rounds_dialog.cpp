// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/rounds_dialog.h"

#include <QPainter>
#include <QVBoxLayout>

#include "output/version.h"
#include "ui/window_palette.h"

namespace velmora {

void RoundsChartView::setRounds(ChartedRounds rounds)
{
    // update() only schedules a repaint, so setting the colours and then the rounds leads to one
    // paintEvent().
    m_rounds = std::move(rounds);
    update();
}

void RoundsChartView::setDark(bool dark)
{
    m_dark = dark;
    update();
}

void RoundsChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintRoundsChart(painter, rect(), m_rounds, chartColours(m_dark));
}

// The list and the chart are members as well as children of the dialog: they are destroyed before
// the QWidget base, and so leave its child list before it deletes what remains there.
RoundsDialog::RoundsDialog(QWidget* parent)
    : QDialog(parent, Qt::Window), m_comboTest(this), m_chart(this)
{
    setWindowTitle(tr("%1 - Steady state").arg(QString::fromLatin1(kProgramTitle)));
    m_comboTest.setObjectName(QStringLiteral("m_comboTest"));
    m_comboTest.setAccessibleName(tr("Test"));
    m_chart.setObjectName(QStringLiteral("m_chart"));
    m_chart.setMinimumSize(560, 300);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&m_comboTest);
    layout->addWidget(&m_chart, 1);
    connect(&m_comboTest, &QComboBox::currentIndexChanged, this, &RoundsDialog::showTest);
}

void RoundsDialog::setTests(std::vector<ChartedRounds> tests)
{
    m_tests = std::move(tests);
    m_chart.setDark(isDarkPalette(palette()));
    // Holds back currentIndexChanged until the end: the first item added would become current and
    // call showTest() while the list is still being filled.
    const QSignalBlocker quiet(m_comboTest);
    m_comboTest.clear();
    for (const ChartedRounds& test : m_tests) m_comboTest.addItem(test.title);
    showTest(0);
}

void RoundsDialog::showTest(int index)
{
    // The index is -1 when the list has no selection, and setTests() passes 0 even without tests.
    // The sign is checked before the cast, which would turn -1 into a huge number.
    if (index < 0 || static_cast<size_t>(index) >= m_tests.size()) return;
    m_comboTest.setCurrentIndex(index);
    m_chart.setRounds(m_tests[static_cast<size_t>(index)]);
}

}  // namespace velmora
