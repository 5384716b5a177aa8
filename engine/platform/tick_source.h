// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The millisecond tick the classic tests time with and work names are made
// from. SystemTick is the real clock; tests put a ManualTick in its place.

#include <cstdint>

namespace velmora {

// A millisecond counter that wraps at 2^32.
class TickSource {
public:
    virtual ~TickSource() = default;
    virtual uint32_t nowMs() = 0;
};

// CLOCK_MONOTONIC in milliseconds, cut to 32 bits.
class SystemTick final : public TickSource {
public:
    uint32_t nowMs() override;
};

// The wrapping difference of two readings, read as signed.
inline int32_t elapsedMs(uint32_t startMs, uint32_t nowMs)
{
    return static_cast<int32_t>(nowMs - startMs);
}

}  // namespace velmora
