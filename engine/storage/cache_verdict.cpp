// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/storage/cache_verdict.h"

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
    if (!version) return unverified("ZFS of unknown version: before 2.3 it reads through its ARC cache");
    if (*version < std::make_pair(2, 3))
        return notBypassed("ZFS " + stack.zfsVersion + " reads through its ARC cache (direct I/O came with 2.3)");
    return std::nullopt;
}

// What the file system and the devices under it say, before any measurement.
std::optional<CacheJudgement> judgeStack(const StorageStack& stack)
{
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
                          (stack.fuseSubtype.empty() ? std::string() : " (" + stack.fuseSubtype + ")") +
                          ": it may cache behind the kernel");
    case FsFamily::Network:
        return unverified("network file system " + stack.fsType + ": the client or the server may cache");
    case FsFamily::Overlay:
        if (stack.overlayUpperFsType.empty()) return unverified("overlay over an unknown file system");
        if (stack.overlayUpperFsType == "tmpfs" || stack.overlayUpperFsType == "ramfs")
            return notBypassed("overlay over " + stack.overlayUpperFsType + ", which keeps its files in memory");
        return std::nullopt;
    case FsFamily::Unknown: return unverified("what lies under the directory is unknown");
    case FsFamily::Local:
    case FsFamily::Btrfs: return std::nullopt;
    }
    return std::nullopt;
}

std::string percentText(double share)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", share * 100.0);
    return text;
}

}  // namespace

CacheJudgement judgeCache(const StorageStack& stack, const TestCacheFacts& facts)
{
    if (facts.fellBackToBuffered) return notBypassed("the file system refused unbuffered I/O");
    if (std::optional<CacheJudgement> judged = judgeStack(stack)) return *judged;
    if (facts.residentShare && *facts.residentShare >= kResidentShareLimit) {
        return notBypassed(percentText(*facts.residentShare) +
                           " of the work file was in the page cache after the test");
    }
    if (!facts.copyOnWriteError.empty()) {
        return unverified("btrfs kept copy-on-write on (" + facts.copyOnWriteError +
                          "): it may turn direct I/O into buffered I/O");
    }
    return {CacheVerdict::Bypassed, "direct I/O on " + (stack.fsType.empty() ? std::string("the drive") : stack.fsType)};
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
