// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Whether a test's figure is the drive's or may be memory's: a verdict with a
// reason in plain words, decided from what lies under the work directory and
// from what the test itself saw.

#include <optional>
#include <string>
#include <utility>

#include "engine/storage/device_counters.h"
#include "engine/storage/storage_stack.h"

namespace velmora {

enum class CacheVerdict { Bypassed, NotBypassed, Unverified };

struct CacheJudgement {
    CacheJudgement() = default;
    CacheJudgement(CacheVerdict verdict, std::string reason,
                   std::optional<double> provenShare = std::nullopt)
        : verdict(verdict), reason(std::move(reason)), provenShare(provenShare)
    {
    }

    CacheVerdict verdict = CacheVerdict::Bypassed;
    std::string reason;  // "direct I/O on ext4", "loop device over /a.img without direct I/O: ..."
    // Proven by the devices' counters: the share (device bytes / test bytes)
    // of the weaker direction.
    std::optional<double> provenShare;
};

// What one test saw besides its figure.
struct TestCacheFacts {
    bool fellBackToBuffered = false;  // the file system refused unbuffered I/O
    // Read tests: the share (0..1) of the work file's pages found in the page
    // cache right after the test; nullopt where it was not measured.
    std::optional<double> residentShare;
    // Write tests on btrfs: why copy-on-write stayed on; empty when it is off.
    std::string copyOnWriteError;
    // What the test read and wrote, and what the devices at the bottom of the
    // stack moved meanwhile (no devices: none to ask).
    uint64_t readBytes = 0;
    uint64_t writtenBytes = 0;
    DeviceTraffic traffic;
    // What the test moved beyond what it counts, which the devices moved all
    // the same: a queue-depth test's warm-up and its transfers still in
    // flight when its time ran out.
    uint64_t untimedReadBytes = 0;
    uint64_t untimedWrittenBytes = 0;
    // The files the test made and removed (a copy test's), whose metadata and
    // journal the drive writes too.
    uint64_t filesMade = 0;
    // The work file's data goes through the file system's journal (ext4's
    // chattr +j); data=journal in the mount options counts the same.
    bool dataJournalled = false;
    // The test's figure in bytes per second (both directions together); 0
    // where it has none.
    double bytesPerSecond = 0;
};

// From this share of resident pages on, a read test's figure is taken to
// come from memory.
inline constexpr double kResidentShareLimit = 0.10;
// The devices moved at least this share of a test's bytes: proof that the
// drive did the work. Below the lower share the rest came from memory.
inline constexpr double kProvenShare = 0.90;
inline constexpr double kServedFromMemoryShare = 0.50;
// Tests that moved less prove nothing either way: the counters' noise
// (other processes, the journal) is of that order.
inline constexpr uint64_t kMinProofBytes = uint64_t{4} << 20;
// A proof holds only while the devices moved no more than the test explains:
// its bytes times the copies the stack's shape makes, the metadata of the
// files it made, and this share of its bytes and these bytes more (the
// journal; a few other processes' I/O); and while the other I/O seen in the
// quiet moments before and after it, over the test's time, stays within the
// same. docs/cache-verdicts.md has the figures they come from.
inline constexpr double kExplainedShare = 0.10;
inline constexpr uint64_t kExplainedSlackBytes = uint64_t{8} << 20;
inline constexpr uint64_t kFileMetadataBytes = uint64_t{256} << 10;

// The verdict, by the first rule that holds: the file system refused
// unbuffered I/O; writes whose data goes through the journal; a figure above
// what the links under the disks can carry; the devices'
// counters showing that most bytes never reached the drive; what the stack
// says against it, level by level (memory anywhere under it, a RAM block
// device, a loop without direct I/O, old ZFS); much of the work file in the
// page cache after a read; the counters proving the bytes reached the drive,
// where the test explains what they show; the stack's doubts (FUSE, network
// or unknown: unverified); btrfs copy-on-write left on; else bypassed. Where
// other I/O kept the counters from proving anything, the reason says so.
CacheJudgement judgeCache(const StorageStack& stack, const TestCacheFacts& facts);

// A share (0..1) in whole percent: "42%".
std::string percentText(double share);

// "bypassed", "not bypassed", "unverified".
const char* verdictText(CacheVerdict verdict);

}  // namespace velmora
