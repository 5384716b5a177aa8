// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The hint window's two waits: the delay before a hint shows and the time it
// stays up. The window's own run on Qt timers (TimerTipWaits); a test's end
// when the test says.

#include <functional>

namespace velmora {

class TipWaits {
public:
    enum Wait { kShowDelay, kDisplayTime };

    virtual ~TipWaits() = default;
    // Given once by the window: what runs when a started wait runs out.
    virtual void setOnEnd(std::function<void(Wait)> onEnd) = 0;
    // Starts the wait afresh, or stops it.
    virtual void start(Wait wait, int ms) = 0;
    virtual void stop(Wait wait) = 0;
    virtual bool isActive(Wait wait) const = 0;
    // The length the wait was last started with; 0 before its first start.
    virtual int lengthMs(Wait wait) const = 0;
};

}  // namespace velmora
