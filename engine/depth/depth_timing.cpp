// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/depth/depth_timing.h"

#include <time.h>

#include <algorithm>

namespace velmora {

// Fixes the counted interval in monotonic nanoseconds at construction, so later checks only
// compare integers. m_endNs is computed from m_countFromNs, which must therefore stay declared
// first.
DepthTiming::DepthTiming(uint64_t warmupNs, uint64_t durationNs, const std::atomic<bool>* cancel)
    : m_countFromNs(nowNs() + warmupNs), m_endNs(m_countFromNs + durationNs), m_cancel(cancel)
{
}

uint64_t DepthTiming::nowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t DepthTiming::elapsedNs(uint64_t stoppedNs) const
{
    const uint64_t endNs = std::min(stoppedNs, m_endNs);
    // The comparison comes first because a stop during warm-up would wrap the unsigned
    // subtraction.
    return endNs > m_countFromNs ? endNs - m_countFromNs : 0;
}

}  // namespace velmora
