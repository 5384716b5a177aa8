// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The cache verdict of a test, from the stack under the work directory and
// what the test saw.

#include "engine/storage/cache_verdict.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

BlockDevice loop(std::optional<bool> directIo)
{
    BlockDevice loop;
    loop.kind = BlockKind::Loop;
    loop.name = "loop0";
    loop.loopBackingFile = "/var/lib/images/a.img";
    loop.loopDirectIo = directIo;
    return loop;
}

BlockDevice disk()
{
    BlockDevice disk;
    disk.kind = BlockKind::Disk;
    disk.name = "vda";
    disk.transport = "virtio";
    return disk;
}

StorageStack stackOf(std::string fsType, FsFamily family, std::vector<BlockDevice> chain = {})
{
    StorageStack stack;
    stack.fsType = std::move(fsType);
    stack.family = family;
    stack.chain = std::move(chain);
    return stack;
}

StorageStack zfs(std::string version)
{
    StorageStack stack = stackOf("zfs", FsFamily::Zfs);
    stack.zfsVersion = std::move(version);
    return stack;
}

StorageStack overlay(std::string upper)
{
    StorageStack stack = stackOf("overlay", FsFamily::Overlay);
    stack.overlayUpperFsType = std::move(upper);
    return stack;
}

TEST(CacheVerdict, FromTheStackAndWhatTheTestSaw)
{
    const TestCacheFacts plain;
    TestCacheFacts fellBack;
    fellBack.fellBackToBuffered = true;
    TestCacheFacts resident;
    resident.residentShare = 0.42;
    TestCacheFacts fewResident;
    fewResident.residentShare = 0.02;
    TestCacheFacts copyOnWrite;
    copyOnWrite.copyOnWriteError = "Operation not supported";

    const struct {
        const char* name;
        StorageStack stack;
        TestCacheFacts facts;
        CacheVerdict verdict;
        const char* reason;
    } cases[] = {
        {"ext4 on a disk", stackOf("ext4", FsFamily::Local, {disk()}), plain, CacheVerdict::Bypassed,
         "direct I/O on ext4"},
        {"refused unbuffered I/O", stackOf("ramfs", FsFamily::Memory), fellBack,
         CacheVerdict::NotBypassed, "the file system refused unbuffered I/O"},
        {"loop without direct I/O", stackOf("ext4", FsFamily::Local, {loop(false), disk()}), plain,
         CacheVerdict::NotBypassed,
         "loop device over /var/lib/images/a.img without direct I/O: the page cache under it "
         "serves the data"},
        {"loop with direct I/O", stackOf("ext4", FsFamily::Local, {loop(true), disk()}), plain,
         CacheVerdict::Bypassed, "direct I/O on ext4"},
        {"loop of unknown setting", stackOf("ext4", FsFamily::Local, {loop(std::nullopt)}), plain,
         CacheVerdict::Unverified,
         "loop device over /var/lib/images/a.img whose direct I/O setting is unknown"},
        {"tmpfs", stackOf("tmpfs", FsFamily::Memory), plain, CacheVerdict::NotBypassed,
         "tmpfs keeps its files in memory"},
        {"zfs 2.1", zfs("2.1.11-1"), plain, CacheVerdict::NotBypassed,
         "ZFS 2.1.11-1 reads through its ARC cache (direct I/O came with 2.3)"},
        {"zfs 2.3", zfs("2.3.0"), plain, CacheVerdict::Bypassed, "direct I/O on zfs"},
        {"zfs of unknown version", zfs(""), plain, CacheVerdict::Unverified,
         "ZFS of unknown version: before 2.3 it reads through its ARC cache"},
        {"nfs", stackOf("nfs4", FsFamily::Network), plain, CacheVerdict::Unverified,
         "network file system nfs4: the client or the server may cache"},
        {"fuse", [] { StorageStack s = stackOf("fuse.sshfs", FsFamily::Fuse); s.fuseSubtype = "sshfs"; return s; }(),
         plain, CacheVerdict::Unverified, "FUSE file system (sshfs): it may cache behind the kernel"},
        {"overlay on ext4", overlay("ext4"), plain, CacheVerdict::Bypassed, "direct I/O on overlay"},
        {"overlay on tmpfs", overlay("tmpfs"), plain, CacheVerdict::NotBypassed,
         "overlay over tmpfs, which keeps its files in memory"},
        {"overlay on unknown", overlay(""), plain, CacheVerdict::Unverified,
         "overlay over an unknown file system"},
        {"unknown stack", StorageStack{}, plain, CacheVerdict::Unverified,
         "what lies under the directory is unknown"},
        {"pages left in the cache", stackOf("ext4", FsFamily::Local, {disk()}), resident,
         CacheVerdict::NotBypassed, "42% of the work file was in the page cache after the test"},
        {"a few pages in the cache", stackOf("ext4", FsFamily::Local, {disk()}), fewResident,
         CacheVerdict::Bypassed, "direct I/O on ext4"},
        {"btrfs with copy-on-write", stackOf("btrfs", FsFamily::Btrfs, {disk()}), copyOnWrite,
         CacheVerdict::Unverified,
         "btrfs kept copy-on-write on (Operation not supported): it may turn direct I/O into "
         "buffered I/O"},
    };
    for (const auto& c : cases) {
        const CacheJudgement judged = judgeCache(c.stack, c.facts);
        EXPECT_EQ(verdictText(judged.verdict), std::string(verdictText(c.verdict))) << c.name;
        EXPECT_EQ(judged.reason, c.reason) << c.name;
    }
}

}  // namespace
}  // namespace velmora
