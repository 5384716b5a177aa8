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

StorageStack withMountOptions(StorageStack stack, std::string options)
{
    stack.mountOptions = std::move(options);
    return stack;
}

// A loop whose backing file lies on a file system without a block device,
// which the stack follows down to.
StorageStack loopOver(StorageStack backing, bool directIo = true)
{
    StorageStack stack = stackOf("ext4", FsFamily::Local, {loop(directIo)});
    stack.chain[0].loopBackingFile = "/dev/shm/s.img";
    stack.chain[0].under = 0;
    stack.under.push_back(std::move(backing));
    return stack;
}

StorageStack overlayOver(StorageStack upper)
{
    StorageStack stack = overlay(upper.fsType);
    stack.under.push_back(std::move(upper));
    return stack;
}

DeviceTraffic movedBy(uint64_t readMiB, uint64_t writtenMiB)
{
    return {{"vda"}, readMiB << 20, writtenMiB << 20};
}

TestCacheFacts read(uint64_t testMiB, DeviceTraffic traffic = {})
{
    TestCacheFacts facts;
    facts.readBytes = testMiB << 20;
    facts.traffic = std::move(traffic);
    return facts;
}

TestCacheFacts written(uint64_t testMiB, DeviceTraffic traffic = {})
{
    TestCacheFacts facts;
    facts.writtenBytes = testMiB << 20;
    facts.traffic = std::move(traffic);
    return facts;
}

// The whole stack counts, the weakest level deciding; the devices' counters
// prove or disprove what the stack cannot tell.
TEST(CacheVerdict, FromEveryLevelOfTheStackAndTheDrivesCounters)
{
    const StorageStack bufferedLoopOnDisk = stackOf("ext4", FsFamily::Local, {loop(false), disk()});
    const StorageStack onDisk = stackOf("ext4", FsFamily::Local, {disk()});
    StorageStack bindfs = stackOf("fuse.bindfs", FsFamily::Fuse);
    bindfs.fuseSubtype = "bindfs";
    TestCacheFacts journalled = written(200);
    journalled.dataJournalled = true;
    const struct {
        const char* name;
        StorageStack stack;
        TestCacheFacts facts;
        CacheVerdict verdict;
        const char* reason;
    } cases[] = {
        {"a direct loop over an image in memory", loopOver(stackOf("tmpfs", FsFamily::Memory)),
         read(200), CacheVerdict::NotBypassed,
         "loop device over /dev/shm/s.img on tmpfs: the data is in memory"},
        {"a direct loop over an image on FUSE", loopOver(bindfs), read(200),
         CacheVerdict::Unverified,
         "loop device over /dev/shm/s.img on fuse.bindfs: FUSE file system (bindfs): it may cache "
         "behind the "
         "kernel"},
        {"an overlay over a buffered loop", overlayOver(bufferedLoopOnDisk), read(1),
         CacheVerdict::NotBypassed,
         "overlay upper directory: loop device over /var/lib/images/a.img without direct I/O: the "
         "page cache "
         "under it serves the data"},
        {"an overlay over a disk", overlayOver(onDisk), read(1), CacheVerdict::Bypassed,
         "direct I/O on overlay"},
        {"data=journal: writes", withMountOptions(onDisk, "rw,relatime,data=journal"), written(200),
         CacheVerdict::NotBypassed,
         "ext4 journals file data (data=journal): its direct writes go through the page cache"},
        {"data=journal: reads", withMountOptions(onDisk, "rw,relatime,data=journal"), read(200),
         CacheVerdict::Bypassed, "direct I/O on ext4"},
        {"chattr +j", onDisk, journalled, CacheVerdict::NotBypassed,
         "ext4 journals file data (data=journal): its direct writes go through the page cache"},
        {"the drive read it all", onDisk, read(200, movedBy(205, 0)), CacheVerdict::Bypassed,
         "proven: the drive moved 205 MB for 200 MB read"},
        {"the drive wrote it all", onDisk, written(200, movedBy(0, 201)), CacheVerdict::Bypassed,
         "proven: the drive moved 201 MB for 200 MB written"},
        {"the drive read little: memory served it", bufferedLoopOnDisk, read(200, movedBy(6, 0)),
         CacheVerdict::NotBypassed,
         "the drive moved 3% of the bytes read: the rest came from memory (loop device over "
         "/var/lib/images/a.img without direct I/O: the page cache under it serves the data)"},
        {"pages left in the cache outweigh counters others may have filled", onDisk,
         [] {
             TestCacheFacts f = read(200, movedBy(200, 0));
             f.residentShare = 0.5;
             return f;
         }(),
         CacheVerdict::NotBypassed, "50% of the work file was in the page cache after the test"},
        {"proof outweighs what FUSE leaves open", loopOver(bindfs), read(200, movedBy(200, 0)),
         CacheVerdict::Bypassed, "proven: the drive moved 200 MB for 200 MB read"},
        {"a share between the limits: the stack decides", bufferedLoopOnDisk,
         read(200, movedBy(140, 0)), CacheVerdict::NotBypassed,
         "loop device over /var/lib/images/a.img without direct I/O: the page cache under it "
         "serves the data"},
        {"too few bytes to prove anything", onDisk, read(1, movedBy(0, 0)), CacheVerdict::Bypassed,
         "direct I/O on ext4"},
        {"a mixed test: the weaker direction decides", onDisk,
         [] {
             TestCacheFacts f = read(100, movedBy(100, 10));
             f.writtenBytes = 100u << 20;
             return f;
         }(),
         CacheVerdict::NotBypassed,
         "the drive moved 10% of the bytes written: the rest stayed in memory"},
    };
    for (const auto& c : cases) {
        const CacheJudgement judged = judgeCache(c.stack, c.facts);
        EXPECT_EQ(verdictText(judged.verdict), std::string(verdictText(c.verdict))) << c.name;
        EXPECT_EQ(judged.reason, c.reason) << c.name;
    }
}

BlockDevice sataDisk(const char* name, unsigned depth)
{
    BlockDevice disk;
    disk.kind = BlockKind::Disk;
    disk.name = name;
    disk.depth = depth;
    disk.transport = "SATA/SCSI";
    disk.link = DriveLink{LinkBus::Sata, "SATA", "3.0 Gbit/s", 300e6, ""};
    return disk;
}

TestCacheFacts readAt(double bytesPerSecond, uint64_t testMiB = 200)
{
    TestCacheFacts facts = read(testMiB);
    facts.bytesPerSecond = bytesPerSecond;
    return facts;
}

// Nothing faster than the links under the disks can be the disks; where the
// data spreads over several, their links add up, and one unknown link (or a
// test too short to time well) says nothing.
TEST(CacheVerdict, AFigureAboveTheLinksCeilingIsNotTheDrives)
{
    BlockDevice md;
    md.kind = BlockKind::Md;
    md.name = "md0";
    const StorageStack one = stackOf("ext4", FsFamily::Local, {sataDisk("sda", 0)});
    const StorageStack striped =
        stackOf("ext4", FsFamily::Local, {md, sataDisk("sda", 1), sataDisk("sdb", 1)});
    StorageStack oneUnknown = striped;
    oneUnknown.chain[2].link.reset();
    const struct {
        const char* name;
        StorageStack stack;
        TestCacheFacts facts;
        const char* reason;  // "" for bypassed
    } cases[] = {
        {"above one link", one, readAt(450e6),
         "faster than its SATA link (3.0 Gbit/s): not the drive"},
        {"at one link's ceiling", one, readAt(300e6), ""},
        {"above one link, within two", striped, readAt(450e6), ""},
        {"above two links", striped, readAt(650e6),
         "faster than its links together (SATA 3.0 Gbit/s + SATA 3.0 Gbit/s): not the drive"},
        {"one link unknown", oneUnknown, readAt(650e6), ""},
        {"too short to time", one, readAt(450e6, 1), ""},
    };
    for (const auto& c : cases) {
        const CacheJudgement judged = judgeCache(c.stack, c.facts);
        const bool bypassed = std::string(c.reason).empty();
        EXPECT_EQ(judged.verdict, bypassed ? CacheVerdict::Bypassed : CacheVerdict::NotBypassed)
            << c.name;
        if (!bypassed) {
            EXPECT_EQ(judged.reason, c.reason) << c.name;
        }
    }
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
        {"ext4 on a disk", stackOf("ext4", FsFamily::Local, {disk()}), plain,
         CacheVerdict::Bypassed, "direct I/O on ext4"},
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
        {"fuse",
         [] {
             StorageStack s = stackOf("fuse.sshfs", FsFamily::Fuse);
             s.fuseSubtype = "sshfs";
             return s;
         }(),
         plain, CacheVerdict::Unverified,
         "FUSE file system (sshfs): it may cache behind the kernel"},
        {"overlay on ext4", overlay("ext4"), plain, CacheVerdict::Bypassed,
         "direct I/O on overlay"},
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
