// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The one place the depth tests read the clock: a test starts, warms up
// without counting, then counts what completes within its timed interval.
// Issuing stops at the interval's end or at the cancel flag.

#include <atomic>
#include <cstdint>

namespace velmora {

class DepthTiming {
public:
    // Starts now.
    DepthTiming(uint64_t warmupNs, uint64_t durationNs, const std::atomic<bool>* cancel);

    // CLOCK_MONOTONIC in nanoseconds.
    static uint64_t nowNs();

    bool cancelled() const { return m_cancel && m_cancel->load(std::memory_order_relaxed); }
    // Whether a transfer may still start at nowNs.
    bool keepIssuing(uint64_t nowNs) const { return nowNs < m_endNs && !cancelled(); }
    // Whether a transfer that completed at completedNs counts.
    bool counts(uint64_t completedNs) const
    {
        return completedNs >= m_countFromNs && completedNs < m_endNs;
    }
    // The timed interval as it went: all of it, or up to stoppedNs when the
    // test stopped early; 0 when it stopped in the warm-up.
    uint64_t elapsedNs(uint64_t stoppedNs) const;
    // From the timed interval's start to stoppedNs, past its end too: how
    // long the transfers counted and those still in flight at its end took.
    uint64_t untilNs(uint64_t stoppedNs) const
    {
        return stoppedNs > m_countFromNs ? stoppedNs - m_countFromNs : 0;
    }

private:
    uint64_t m_countFromNs;
    uint64_t m_endNs;
    const std::atomic<bool>* m_cancel;
};

}  // namespace velmora
