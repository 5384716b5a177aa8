// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Whether a test's figure is the drive's or may be memory's: a verdict with a
// reason in plain words, decided from what lies under the work directory and
// from what the test itself saw.

#include <optional>
#include <string>

#include "engine/storage/storage_stack.h"

namespace velmora {

enum class CacheVerdict { Bypassed, NotBypassed, Unverified };

struct CacheJudgement {
    CacheVerdict verdict = CacheVerdict::Bypassed;
    std::string reason;  // "direct I/O on ext4", "loop device over /a.img without direct I/O: ..."
};

// What one test saw besides its figure.
struct TestCacheFacts {
    bool fellBackToBuffered = false;  // the file system refused unbuffered I/O
    // Read tests: the share (0..1) of the work file's pages found in the page
    // cache right after the test; nullopt where it was not measured.
    std::optional<double> residentShare;
    // Write tests on btrfs: why copy-on-write stayed on; empty when it is off.
    std::string copyOnWriteError;
};

// From this share of resident pages on, a read test's figure is taken to
// come from memory.
inline constexpr double kResidentShareLimit = 0.10;

CacheJudgement judgeCache(const StorageStack& stack, const TestCacheFacts& facts);

// "bypassed", "not bypassed", "unverified".
const char* verdictText(CacheVerdict verdict);

}  // namespace velmora
