// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What the devices' counters say of one test: that the drive moved its bytes,
// that it moved too few of them (the rest was memory), that other I/O keeps
// them from telling, or nothing.

#include "engine/storage/cache_verdict.h"

namespace velmora {

enum class TrafficFinding { None, Proven, ServedFromMemory, CannotTell };

struct TrafficProof {
    TrafficFinding finding = TrafficFinding::None;
    // Proven: bypassed, "proven: the drive moved 205 MB for 200 MB read";
    // ServedFromMemory: not bypassed, "the drive moved 3% of the bytes read:
    // ..."; CannotTell: only the reason, "cannot tell: other I/O on the
    // drive during the test (3797 MB for 1000 MB)".
    CacheJudgement judgement;
};

// In the direction the devices did worst of those the test moved enough in.
// Other processes can only add to the counters, so too few bytes always
// count; a proof needs the traffic to be what the test explains, or the
// kernel's count of VELMORA's own I/O.
TrafficProof judgeTraffic(const StorageStack& stack, const TestCacheFacts& facts);

}  // namespace velmora
