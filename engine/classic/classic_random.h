// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The generator the classic tests fill their buffer from.

#include <cstdint>

namespace velmora {

// The classic linear congruential generator, state 1 at start, so every run
// writes the same bytes on every machine: 41, 18467, 6334, 26500, ...
class ClassicRandom {
public:
    int next()
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

private:
    uint32_t m_state = 1;
};

}  // namespace velmora
