// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "controls/timer_tip_waits.h"

namespace velmora {

// Runs two independent waits, each on its own single-shot timer, and reports the end of either
// through one stored callback that is told which wait ended. A timeout with no callback set does
// nothing. The timers are members, so the connections that capture this object end with it.
TimerTipWaits::TimerTipWaits()
{
    m_showDelay.setSingleShot(true);
    m_displayTime.setSingleShot(true);
    QObject::connect(&m_showDelay, &QTimer::timeout, [this] {
        if (m_onEnd) m_onEnd(kShowDelay);
    });
    QObject::connect(&m_displayTime, &QTimer::timeout, [this] {
        if (m_onEnd) m_onEnd(kDisplayTime);
    });
}

void TimerTipWaits::setOnEnd(std::function<void(Wait)> onEnd)
{
    m_onEnd = std::move(onEnd);
}

void TimerTipWaits::start(Wait wait, int ms)
{
    // On a running timer this restarts the countdown with the new length, which lengthMs then
    // reports even after a stop.
    timerFor(wait).start(ms);
}

void TimerTipWaits::stop(Wait wait)
{
    timerFor(wait).stop();
}

bool TimerTipWaits::isActive(Wait wait) const
{
    return timerFor(wait).isActive();
}

int TimerTipWaits::lengthMs(Wait wait) const
{
    return timerFor(wait).interval();
}

QTimer& TimerTipWaits::timerFor(Wait wait)
{
    return wait == kShowDelay ? m_showDelay : m_displayTime;
}

const QTimer& TimerTipWaits::timerFor(Wait wait) const
{
    return wait == kShowDelay ? m_showDelay : m_displayTime;
}

}  // namespace velmora
