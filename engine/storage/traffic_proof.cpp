// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/storage/traffic_proof.h"

#include <algorithm>

namespace velmora {

namespace {

// One direction of a test against the devices' counters.
struct Direction {
    const char* moved;     // "read", "written"
    uint64_t testBytes;    // what the test moved, its untimed transfers included
    uint64_t deviceBytes;  // what the devices moved meanwhile
    double copies;         // the devices' bytes per byte of the test, by the stack's shape
    uint64_t metadataBytes;
    uint64_t quietBeforeBytes;
    uint64_t quietAfterBytes;
    std::optional<uint64_t> ownBytes;  // VELMORA's own, where the kernel counted them
    const char* ownSource;

    double share() const
    {
        return static_cast<double>(deviceBytes) / static_cast<double>(testBytes);
    }
    // The most the devices move for the test: its bytes as many times as the
    // stack's shape writes them, the files' metadata and the tolerance.
    double explainedBytes() const
    {
        return copies * static_cast<double>(testBytes) * (1 + kExplainedShare) +
               static_cast<double>(metadataBytes + kExplainedSlackBytes);
    }
    // The kernel's count of VELMORA's own bytes proves them where it is all
    // the test explains too: one that counts some requests twice is no proof.
    bool ownProven() const
    {
        if (!ownBytes) return false;
        const double own = static_cast<double>(*ownBytes);
        return own >= kProvenShare * static_cast<double>(testBytes) && own <= explainedBytes();
    }
};

std::string megabytes(uint64_t bytes)
{
    return std::to_string(bytes >> 20) + " MB";
}

// Whether every level is one whose reads this process's own requests make:
// no FUSE daemon or server reads for it, and no memory or unknown level
// serves them.
bool ownRequestsReachTheDevices(const StorageStack& stack)
{
    switch (stack.family) {
    case FsFamily::Fuse:
    case FsFamily::Network:
    case FsFamily::Memory:
    case FsFamily::Unknown: return false;
    default: break;
    }
    return std::all_of(stack.under.begin(), stack.under.end(), ownRequestsReachTheDevices);
}

// Other processes' bytes over the test, at the rate the quiet moments saw
// both before and after it: the lesser, since one of them may hold the tail
// of a test's own writes (a journal commit).
double otherIoBytes(const DeviceTraffic& traffic, const Direction& direction)
{
    if (!traffic.quietBefore || !traffic.quietAfter || traffic.quietBefore->ms <= 0 ||
        traffic.quietAfter->ms <= 0)
        return 0;
    const double before = static_cast<double>(direction.quietBeforeBytes) /
                          static_cast<double>(traffic.quietBefore->ms);
    const double after = static_cast<double>(direction.quietAfterBytes) /
                         static_cast<double>(traffic.quietAfter->ms);
    return std::min(before, after) * static_cast<double>(traffic.testMs);
}

bool explained(const DeviceTraffic& traffic, const Direction& direction)
{
    const double otherAllowance = kExplainedShare * static_cast<double>(direction.testBytes) +
                                  static_cast<double>(kExplainedSlackBytes);
    return static_cast<double>(direction.deviceBytes) <= direction.explainedBytes() &&
           otherIoBytes(traffic, direction) <= otherAllowance;
}

bool isVirtual(const BlockDevice& device)
{
    for (const char* transport : {"virtio", "Xen", "NBD", "RBD"})
        if (device.transport == transport) return true;
    return false;
}

// "the drive", or the virtual disk a guest's counters stop at.
std::string whatMoved(const StorageStack& stack)
{
    const std::vector<const BlockDevice*> bottoms = bottomBlockDevices(stack);
    if (std::none_of(bottoms.begin(), bottoms.end(),
                     [](const BlockDevice* device) { return isVirtual(*device); }))
        return "the drive";
    return bottoms.size() > 1 ? "the virtual disks" : "the virtual disk";
}

std::vector<Direction> directionsOf(const StorageStack& stack, const TestCacheFacts& facts)
{
    const DeviceTraffic& traffic = facts.traffic;
    const QuietMoment none;
    const QuietMoment& before = traffic.quietBefore.value_or(none);
    const QuietMoment& after = traffic.quietAfter.value_or(none);
    const bool processReadsCount = ownRequestsReachTheDevices(stack);
    std::optional<uint64_t> ownRead = traffic.ownCgroupReadBytes;
    const char* ownReadSource = "VELMORA's own I/O, counted by its cgroup";
    if (!ownRead && processReadsCount) {
        ownRead = traffic.ownProcessReadBytes;
        ownReadSource = "VELMORA's own reads, counted in /proc/self/io";
    }
    const Direction all[] = {
        {"read", facts.readBytes + facts.untimedReadBytes, traffic.readBytes, 1.0, 0,
         before.readBytes, after.readBytes, ownRead, ownReadSource},
        {"written", facts.writtenBytes + facts.untimedWrittenBytes, traffic.writtenBytes,
         writeCopies(stack), facts.filesMade * kFileMetadataBytes, before.writtenBytes,
         after.writtenBytes, traffic.ownCgroupWrittenBytes,
         "VELMORA's own I/O, counted by its cgroup"}};
    std::vector<Direction> judged;
    for (const Direction& direction : all) {
        if (direction.testBytes >= kMinProofBytes) judged.push_back(direction);
    }
    return judged;
}

}  // namespace

TrafficProof judgeTraffic(const StorageStack& stack, const TestCacheFacts& facts)
{
    if (facts.traffic.devices.empty()) return {};
    const std::vector<Direction> directions = directionsOf(stack, facts);
    if (directions.empty()) return {};
    const Direction& weakest = *std::min_element(directions.begin(), directions.end(),
                                                 [](const Direction& a, const Direction& b) {
                                                     return a.share() < b.share();
                                                 });
    const std::string subject = whatMoved(stack);
    if (weakest.share() < kServedFromMemoryShare) {
        const bool read = weakest.moved == std::string("read");
        return {TrafficFinding::ServedFromMemory,
                {CacheVerdict::NotBypassed, "the drive moved " + percentText(weakest.share()) +
                                                " of the bytes " + weakest.moved + ": the rest " +
                                                (read ? "came from memory" : "stayed in memory")}};
    }
    if (weakest.share() < kProvenShare) return {};
    for (const Direction& direction : directions) {
        if (direction.ownProven() || explained(facts.traffic, direction)) continue;
        return {TrafficFinding::CannotTell,
                {CacheVerdict::Unverified, "cannot tell: other I/O on the drive during the test (" +
                                               megabytes(direction.deviceBytes) + " for " +
                                               megabytes(direction.testBytes) + ")"}};
    }
    const bool own = weakest.ownProven();
    const uint64_t moved = own ? *weakest.ownBytes : weakest.deviceBytes;
    std::string reason = "proven: " + subject + " moved " + megabytes(moved) + " for " +
                         megabytes(weakest.testBytes) + " " + weakest.moved;
    if (own) reason += std::string(" (") + weakest.ownSource + ")";
    if (subject != "the drive") reason += "; its host may cache";
    return {TrafficFinding::Proven,
            {CacheVerdict::Bypassed, reason,
             static_cast<double>(moved) / static_cast<double>(weakest.testBytes)}};
}

}  // namespace velmora
