// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The hint window's waits on two single-shot Qt timers of the window's thread.

#include <QTimer>

#include "controls/tip_waits.h"

namespace velmora {

class TimerTipWaits : public TipWaits {
public:
    TimerTipWaits();

    void setOnEnd(std::function<void(Wait)> onEnd) override;
    void start(Wait wait, int ms) override;
    void stop(Wait wait) override;
    bool isActive(Wait wait) const override;
    int lengthMs(Wait wait) const override;

private:
    QTimer& timerFor(Wait wait);
    const QTimer& timerFor(Wait wait) const;

    QTimer m_showDelay;
    QTimer m_displayTime;
    std::function<void(Wait)> m_onEnd;
};

}  // namespace velmora
