// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/storage/cache_verdict.h"
#include "engine/storage/traffic_proof.h"

#include <cstdio>

namespace velmora {

namespace {

CacheJudgement notBypassed(std::string reason)
{
    return {CacheVerdict::NotBypassed, std::move(reason)};
}

CacheJudgement unverified(std::string reason)
{
    return {CacheVerdict::Unverified, std::move(reason)};
}

// The first loop device of the chain that does not use direct I/O on its
// backing file, or whose use of it is unknown.
const BlockDevice* cachingLoop(const StorageStack& stack)
{
    for (const BlockDevice& device : stack.chain) {
        if (device.kind == BlockKind::Loop && device.loopDirectIo != true) return &device;
    }
    return nullptr;
}

std::string loopBacking(const BlockDevice& loop)
{
    return loop.loopBackingFile.empty() ? std::string("an unknown file") : loop.loopBackingFile;
}

// Major and minor of "2.1.11"; nullopt when the text does not start so.
std::optional<std::pair<int, int>> majorMinor(const std::string& version)
{
    int major = 0;
    int minor = 0;
    if (std::sscanf(version.c_str(), "%d.%d", &major, &minor) != 2) return std::nullopt;
    return std::make_pair(major, minor);
}

std::optional<CacheJudgement> judgeZfs(const StorageStack& stack)
{
    const auto version = majorMinor(stack.zfsVersion);
    if (!version)
        return unverified("ZFS of unknown version: before 2.3 it reads through its ARC cache");
    if (*version < std::make_pair(2, 3))
        return notBypassed("ZFS " + stack.zfsVersion +
                           " reads through its ARC cache (direct I/O came with 2.3)");
    return std::nullopt;
}

CacheVerdict worse(CacheVerdict a, CacheVerdict b)
{
    auto rank = [](CacheVerdict v) {
        return v == CacheVerdict::NotBypassed ? 2 : v == CacheVerdict::Unverified ? 1 : 0;
    };
    return rank(a) >= rank(b) ? a : b;
}

std::optional<CacheJudgement> judgeStack(const StorageStack& stack);

// What the file system holding a loop's backing file makes of the loop.
std::optional<CacheJudgement> judgeBacking(const BlockDevice& loop, const StorageStack& backing)
{
    const std::optional<CacheJudgement> judged = judgeStack(backing);
    if (!judged) return std::nullopt;
    const std::string where = "loop device over " + loopBacking(loop) + " on " + backing.fsType;
    if (backing.family == FsFamily::Memory) return notBypassed(where + ": the data is in memory");
    return CacheJudgement{judged->verdict, where + ": " + judged->reason};
}

// This level alone: the file system and the devices of its chain.
std::optional<CacheJudgement> judgeLevel(const StorageStack& stack)
{
    for (const BlockDevice& device : stack.chain) {
        if (device.transport == "RAM")
            return notBypassed(device.name + " is a RAM block device: the data is in memory");
    }
    if (const BlockDevice* loop = cachingLoop(stack)) {
        if (!loop->loopDirectIo)
            return unverified("loop device over " + loopBacking(*loop) +
                              " whose direct I/O setting is unknown");
        return notBypassed("loop device over " + loopBacking(*loop) +
                           " without direct I/O: the page cache under it serves the data");
    }
    switch (stack.family) {
    case FsFamily::Memory: return notBypassed(stack.fsType + " keeps its files in memory");
    case FsFamily::Zfs: return judgeZfs(stack);
    case FsFamily::Fuse:
        return unverified("FUSE file system" +
                          (stack.fuseSubtype.empty() ? std::string()
                                                     : " (" + stack.fuseSubtype + ")") +
                          ": it may cache behind the kernel");
    case FsFamily::Network:
        return unverified("network file system " + stack.fsType +
                          ": the client or the server may cache");
    case FsFamily::Overlay:
        if (!stack.under.empty()) return std::nullopt;  // its upper directory's stack decides
        if (stack.overlayUpperFsType.empty())
            return unverified("overlay over an unknown file system");
        if (stack.overlayUpperFsType == "tmpfs" || stack.overlayUpperFsType == "ramfs")
            return notBypassed("overlay over " + stack.overlayUpperFsType +
                               ", which keeps its files in memory");
        return std::nullopt;
    case FsFamily::Unknown: return unverified("what lies under the directory is unknown");
    case FsFamily::Local:
    case FsFamily::Btrfs: return std::nullopt;
    }
    return std::nullopt;
}

// What the file system and everything under it say, before any measurement:
// the weakest level decides; of levels alike, the highest names the reason.
std::optional<CacheJudgement> judgeStack(const StorageStack& stack)
{
    std::optional<CacheJudgement> verdict = judgeLevel(stack);
    auto consider = [&](std::optional<CacheJudgement> judged) {
        if (judged && (!verdict || worse(verdict->verdict, judged->verdict) != verdict->verdict))
            verdict = std::move(judged);
    };
    for (const BlockDevice& device : stack.chain) {
        if (device.under >= 0 && static_cast<size_t>(device.under) < stack.under.size())
            consider(judgeBacking(device, stack.under[static_cast<size_t>(device.under)]));
    }
    if (stack.family == FsFamily::Overlay && !stack.under.empty()) {
        std::optional<CacheJudgement> upper = judgeStack(stack.under.front());
        if (upper && stack.under.front().family == FsFamily::Memory)
            upper = notBypassed("overlay over " + stack.under.front().fsType +
                                ", which keeps its files in memory");
        else if (upper) upper->reason = "overlay upper directory: " + upper->reason;
        consider(std::move(upper));
    }
    return verdict;
}

// ext4 with data=journal in its options (or a parent level's).
bool journalsData(const StorageStack& stack)
{
    const std::string options = "," + stack.mountOptions + ",";
    return options.find(",data=journal,") != std::string::npos;
}

// A figure above what the links under the bottom disks carry together
// cannot be theirs; nothing is said where one of the links is unknown or the
// test moved too little to time it well.
std::optional<CacheJudgement> judgeLink(const StorageStack& stack, const TestCacheFacts& facts)
{
    if (facts.bytesPerSecond <= 0 || facts.readBytes + facts.writtenBytes < kMinProofBytes)
        return std::nullopt;
    const std::vector<const BlockDevice*> bottoms = bottomBlockDevices(stack);
    if (bottoms.empty()) return std::nullopt;
    double ceiling = 0;
    std::string links;
    for (const BlockDevice* device : bottoms) {
        if (!device->link) return std::nullopt;
        ceiling += device->link->ceilingBytesPerSec;
        links += (links.empty() ? "" : " + ") + linkText(*device->link);
    }
    if (facts.bytesPerSecond <= ceiling) return std::nullopt;
    if (bottoms.size() > 1)
        return notBypassed("faster than its links together (" + links + "): not the drive");
    const DriveLink& link = *bottoms.front()->link;
    return notBypassed("faster than its " + link.name + " link (" + link.rate + "): not the drive");
}

// What is left when neither the counters nor the stack decided.
CacheJudgement judgeUnmeasured(const StorageStack& stack, const TestCacheFacts& facts)
{
    if (!facts.copyOnWriteError.empty()) {
        return unverified("btrfs kept copy-on-write on (" + facts.copyOnWriteError +
                          "): it may turn direct I/O into buffered I/O");
    }
    return {CacheVerdict::Bypassed,
            "direct I/O on " + (stack.fsType.empty() ? std::string("the drive") : stack.fsType)};
}

}  // namespace

std::string percentText(double share)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", share * 100.0);
    return text;
}

CacheJudgement judgeCache(const StorageStack& stack, const TestCacheFacts& facts)
{
    if (facts.fellBackToBuffered) return notBypassed("the file system refused unbuffered I/O");
    if (facts.writtenBytes > 0 && (facts.dataJournalled || journalsData(stack)))
        return notBypassed(
            stack.fsType +
            " journals file data (data=journal): its direct writes go through the page cache");
    if (std::optional<CacheJudgement> tooFast = judgeLink(stack, facts)) return *tooFast;
    const std::optional<CacheJudgement> judged = judgeStack(stack);
    const TrafficProof proof = judgeTraffic(stack, facts);
    // A drive that moved too little outweighs whatever the stack promised;
    // what the stack says, if anything, explains where the rest came from.
    if (proof.finding == TrafficFinding::ServedFromMemory) {
        CacheJudgement served = proof.judgement;
        if (judged) served.reason += " (" + judged->reason + ")";
        return served;
    }
    if (judged && judged->verdict == CacheVerdict::NotBypassed) return *judged;
    if (facts.residentShare && *facts.residentShare >= kResidentShareLimit) {
        return notBypassed(percentText(*facts.residentShare) +
                           " of the work file was in the page cache after the test");
    }
    // A proof the test explains stands over a level that could not vouch for
    // itself; one that other I/O may have made leaves the stack's verdict.
    if (proof.finding == TrafficFinding::Proven) return proof.judgement;
    CacheJudgement verdict = judged ? *judged : judgeUnmeasured(stack, facts);
    if (proof.finding == TrafficFinding::CannotTell)
        verdict.reason += "; " + proof.judgement.reason;
    return verdict;
}

const char* verdictText(CacheVerdict verdict)
{
    switch (verdict) {
    case CacheVerdict::Bypassed: return "bypassed";
    case CacheVerdict::NotBypassed: return "not bypassed";
    case CacheVerdict::Unverified: return "unverified";
    }
    return "unverified";
}

}  // namespace velmora
