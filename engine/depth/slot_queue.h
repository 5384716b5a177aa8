// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A ring's slots waiting to go to the kernel, oldest first: a fixed circle of
// one place per slot, so the hot path never allocates.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora {

class SlotQueue {
public:
    explicit SlotQueue(uint32_t slots) : m_places(slots) {}

    bool empty() const { return m_count == 0; }
    uint32_t size() const { return m_count; }
    // Each slot is in the queue at most once, so it never overflows.
    void pushBack(uint32_t slot) { m_places[(m_head + m_count++) % m_places.size()] = slot; }
    void pushFront(uint32_t slot)
    {
        m_head = (m_head + m_places.size() - 1) % m_places.size();
        m_places[m_head] = slot;
        ++m_count;
    }
    uint32_t popFront()
    {
        const uint32_t slot = m_places[m_head];
        m_head = (m_head + 1) % m_places.size();
        --m_count;
        return slot;
    }

private:
    std::vector<uint32_t> m_places;
    size_t m_head = 0;
    uint32_t m_count = 0;
};

}  // namespace velmora
