// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/run_progress.h"

#include <algorithm>

namespace velmora {

// Moves a progress bar by the clock within a test and by the test's number between tests.
// beginTests sets the plan, testStarting starts the ticks that redraw through showTestProgress,
// and endRun stops them; showShare instead takes the share from its caller. durationText rounds to
// the nearest second before it chooses its units, so 59,500 ms reads as 1 min 00 s, and a negative
// time reads as 0 s.
QString durationText(int64_t ms)
{
    const int64_t seconds = std::max<int64_t>(0, (ms + 500) / 1000);
    if (seconds < 60) return RunProgress::tr("%1 s").arg(seconds);
    if (seconds < 3600)
        return RunProgress::tr("%1 min %2 s")
            .arg(seconds / 60)
            .arg(seconds % 60, 2, 10, QChar('0'));
    return RunProgress::tr("%1 h %2 min")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QChar('0'));
}

RunProgress::RunProgress(QWidget* parent) : QProgressBar(parent)
{
    setRange(0, kSteps);
    setValue(0);
    setTextVisible(true);
    setFormat(tr("No run yet"));
    setAccessibleName(tr("Progress of the run"));
    m_ticks.setInterval(200);
    connect(&m_ticks, &QTimer::timeout, this, &RunProgress::showTestProgress);
}

void RunProgress::beginTests(int count, int64_t msPerTest)
{
    m_count = std::max(count, 1);
    m_msPerTest = std::max<int64_t>(msPerTest, 1);
    m_number = 0;
    m_name.clear();
    setValue(0);
    setFormat(tr("Preparing the run…"));
}

void RunProgress::testStarting(const QString& name, int number)
{
    m_name = name;
    // A further call with the same number leaves the clock going, so several runs of one test
    // share one time allowance. beginTests and endRun set m_number to 0, so test 1 of a run starts
    // the clock afresh.
    if (number != m_number) m_sinceTest.start();
    m_number = number;
    m_ticks.start();
    showTestProgress();
}

// Within a test the bar follows its time, but never into the next test's.
void RunProgress::showTestProgress()
{
    if (m_number <= 0) return;
    const int64_t inTest = std::min<int64_t>(m_sinceTest.elapsed(), m_msPerTest);
    // In test 2 of 4 at 10 s each, 5 s in: (1 + 0.5) / 4 = 0.375 puts the bar at 375, with 2 * 10
    // + 5 = 25 s left.
    const double share = (m_number - 1 + static_cast<double>(inTest) / m_msPerTest) / m_count;
    setValue(std::clamp(static_cast<int>(share * kSteps), 0, kSteps - 1));
    const int64_t leftMs = (m_count - m_number) * m_msPerTest + (m_msPerTest - inTest);
    setFormat(tr("%1: %2 of %3, about %4 left")
                  .arg(m_name)
                  .arg(m_number)
                  .arg(m_count)
                  .arg(durationText(leftMs)));
}

void RunProgress::showShare(const QString& name, double share, std::optional<int64_t> msLeft)
{
    setValue(std::clamp(static_cast<int>(share * kSteps), 0, kSteps - 1));
    setFormat(msLeft ? tr("%1: %2 %, about %3 left")
                           .arg(name)
                           .arg(static_cast<int>(share * 100))
                           .arg(durationText(*msLeft))
                     : tr("%1: %2 %").arg(name).arg(static_cast<int>(share * 100)));
}

void RunProgress::endRun(bool complete)
{
    m_ticks.stop();
    if (complete) {
        setValue(kSteps);
        setFormat(tr("Done"));
    } else {
        setFormat(tr("Stopped"));
    }
    m_number = 0;
}

}  // namespace velmora
