// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A ring's waiting slots: oldest first, a slot turned away back at the head,
// and the circle's wrap past its end.

#include "engine/depth/slot_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// Each step: 'b' pushes the number at the back, 'f' at the front, 'p' pops
// the head; the heads popped, in order.
TEST(SlotQueue, HandsOutInOrder)
{
    const struct {
        std::string steps;
        std::vector<uint32_t> slots;  // pushed, in step order
        std::vector<uint32_t> popped;
    } cases[] = {
        {"bbbppp", {0, 1, 2}, {0, 1, 2}},
        {"bbpfpp", {0, 1, 0}, {0, 0, 1}},  // the turned-away slot goes first again
        {"bbbpbpbpbppp", {0, 1, 2, 0, 1, 2}, {0, 1, 2, 0, 1, 2}},  // wraps past the end
        {"fffppp", {2, 1, 0}, {0, 1, 2}},  // front pushes from an empty queue wrap back
        {"bbbpppbfpp", {0, 1, 2, 1, 0}, {0, 1, 2, 0, 1}},
    };
    for (const auto& c : cases) {
        SlotQueue queue(3);
        std::vector<uint32_t> popped;
        size_t next = 0;
        for (const char step : c.steps) {
            if (step == 'b') queue.pushBack(c.slots[next++]);
            if (step == 'f') queue.pushFront(c.slots[next++]);
            if (step == 'p') popped.push_back(queue.popFront());
        }
        EXPECT_EQ(popped, c.popped) << c.steps;
        EXPECT_TRUE(queue.empty()) << c.steps;
    }
}

}  // namespace
}  // namespace velmora
