// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The cache verdict of a test, from the stack under the work directory and
// what the test saw.

#include "engine/storage/cache_verdict.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The tests build a storage stack and the facts of one test run, pass both to judgeCache, and
// compare the verdict and the exact wording of its reason. One group of small builders makes the
// stacks, layer by layer, and another makes the facts: bytes read or written, what the devices'
// counters moved, quiet moments around the run, speed. Whatever a builder does not set keeps its
// default, so a case states just what matters to it. The tables combine the builders, and a loop
// after each table judges its cases one by one.
BlockDevice loop(std::optional<bool> directIo)
{
    BlockDevice loop;
    loop.kind = BlockKind::Loop;
    loop.name = "loop0";
    loop.loopBackingFile = "/var/lib/images/a.img";
    loop.loopDirectIo = directIo;
    return loop;
}

// The virtio transport shows in the wording: a proof on this disk speaks of "the virtual disk" and
// adds that its host may cache, while the NVMe disks further down give plain "the drive".
BlockDevice disk()
{
    BlockDevice disk;
    disk.kind = BlockKind::Disk;
    disk.name = "vda";
    disk.transport = "virtio";
    return disk;
}

// The chain runs from the device directly under the file system downwards, so a loop comes before
// the disk that holds its image. An empty chain stands for a file system without a block device
// that is known.
StorageStack stackOf(std::string fsType, FsFamily family, std::vector<BlockDevice> chain = {})
{
    StorageStack stack;
    stack.fsType = std::move(fsType);
    stack.family = family;
    stack.chain = std::move(chain);
    return stack;
}

// An empty version stands for one that could not be told, and the verdict expected for it is
// Unverified.
StorageStack zfs(std::string version)
{
    StorageStack stack = stackOf("zfs", FsFamily::Zfs);
    stack.zfsVersion = std::move(version);
    return stack;
}

// This gives the upper file system by its type name alone. overlayOver() also attaches the upper
// stack itself, so that its devices are judged too.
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
    // The number is an index into stack.under and refers to the backing stack pushed on the next
    // line. The two must stay in step if a stack is ever given more than one entry.
    stack.chain[0].under = 0;
    stack.under.push_back(std::move(backing));
    return stack;
}

StorageStack overlayOver(StorageStack upper)
{
    // The type name has to be read before the next line moves `upper` away.
    StorageStack stack = overlay(upper.fsType);
    stack.under.push_back(std::move(upper));
    return stack;
}

// The amounts are binary: 205 becomes 205 << 20, or 214958080 bytes. The reasons print the same
// number with "MB", so the tables can be read without converting.
DeviceTraffic movedBy(uint64_t readMiB, uint64_t writtenMiB)
{
    DeviceTraffic traffic;
    traffic.devices = {"vda"};
    traffic.readBytes = readMiB << 20;
    traffic.writtenBytes = writtenMiB << 20;
    return traffic;
}

// Without a `traffic` argument the facts carry no device counters, and the verdict has to come
// from the stack.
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
    // The mount options of this case stay plain and just the flag is set, as journalling can be
    // switched on for a file as well as for the whole mount.
    TestCacheFacts journalled = written(200);
    journalled.dataJournalled = true;
    // The counters' share of the test's bytes picks the outcome. 205 of 200 MB proves the drive
    // did the work, and 6 of 200, or 3%, disproves it. 140 of 200, or 70%, lies between the limits
    // and leaves the decision to the stack. A test of 1 MB is too small to judge by counters, so
    // even 0 MB moved does not disprove it.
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
        {"the virtual disk read it all", onDisk, read(200, movedBy(205, 0)), CacheVerdict::Bypassed,
         "proven: the virtual disk moved 205 MB for 200 MB read; its host may cache"},
        {"the virtual disk wrote it all", onDisk, written(200, movedBy(0, 201)),
         CacheVerdict::Bypassed,
         "proven: the virtual disk moved 201 MB for 200 MB written; its host may cache"},
        {"the drive read little: memory served it", bufferedLoopOnDisk, read(200, movedBy(6, 0)),
         CacheVerdict::NotBypassed,
         "the drive moved 3% of the bytes read: the rest came from memory (loop device over "
         "/var/lib/images/a.img without direct I/O: the page cache under it serves the data)"},
        {"pages left in the cache outweigh counters others may have filled", onDisk,
         [] {
             // 200 of 200 MB would be a proof by itself. The half of the file found in the page
             // cache must win over it, since another program could have caused that traffic.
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
             // The two directions are judged apart: 100 of 100 MB read would be proven, but 10 of
             // 100 MB written is 10%. Added up they would make 55%, which would hide the failing
             // direction.
             TestCacheFacts f = read(100, movedBy(100, 10));
             f.writtenBytes = 100u << 20;
             return f;
         }(),
         CacheVerdict::NotBypassed,
         "the drive moved 10% of the bytes written: the rest stayed in memory"},
    };
    for (const auto& c : cases) {
        // The expectations below do not stop the loop, so one run reports each case that differs,
        // by its name.
        const CacheJudgement judged = judgeCache(c.stack, c.facts);
        // Comparing the texts makes a failure print words rather than an enum's number. The
        // std::string on one side makes it a comparison of contents.
        EXPECT_EQ(verdictText(judged.verdict), std::string(verdictText(c.verdict))) << c.name;
        EXPECT_EQ(judged.reason, c.reason) << c.name;
    }
}

// Depth 0 is a disk directly under the file system; a disk beneath an array or a loop takes depth
// 1.
BlockDevice nvmeDisk(const char* name, unsigned depth = 0)
{
    BlockDevice disk;
    disk.kind = BlockKind::Disk;
    disk.name = name;
    disk.depth = depth;
    disk.transport = "NVMe";
    return disk;
}

// The level matters for writes: together with the number of disks below, it tells how often the
// array writes each byte.
BlockDevice md(const char* level, unsigned depth = 0)
{
    BlockDevice md;
    md.kind = BlockKind::Md;
    md.name = "md0";
    md.mdLevel = level;
    md.depth = depth;
    return md;
}

// The quiet moments around a test of testMs, each of 100 ms, in which the
// devices read (and wrote) so many MiB.
TestCacheFacts withQuiet(TestCacheFacts facts, int64_t testMs, uint64_t beforeMiB,
                         uint64_t afterMiB, bool writes = false)
{
    // The length of the test gives the quiet moments their weight. 60 MiB in 100 ms would come to
    // 600 MiB over a test of 1000 ms, while 1 MiB would come to 10 MiB, little beside the 1000 MiB
    // read.
    facts.traffic.testMs = testMs;
    // The shift binds tighter than the conditional, so the MiB amount alone is shifted. The amount
    // goes to one direction and the other stays 0.
    facts.traffic.quietBefore =
        QuietMoment{writes ? 0 : beforeMiB << 20, writes ? beforeMiB << 20 : 0, 100};
    facts.traffic.quietAfter =
        QuietMoment{writes ? 0 : afterMiB << 20, writes ? afterMiB << 20 : 0, 100};
    return facts;
}

// Facts are taken by value and handed back, so a case can set one more field inside the table's
// initializer without a named variable for it.
template <typename Change>
TestCacheFacts changed(TestCacheFacts facts, Change change)
{
    change(facts);
    return facts;
}

// A counter proof holds only for the traffic the test itself explains: its
// bytes as often as the stack's shape writes them, the metadata of the files
// it made and a tolerance; more, or other I/O seen in the quiet moments both
// before and after it, and the counters cannot tell. Too few bytes still
// disprove whatever else moved. The kernel's count of VELMORA's own I/O
// proves what other I/O cannot touch, where it is consistent.
TEST(CacheVerdict, ACounterProofHoldsOnlyForTrafficTheTestExplains)
{
    const StorageStack onNvme = stackOf("ext4", FsFamily::Local, {nvmeDisk("nvme0n1")});
    // Unlike the FUSE stacks without devices, this one has a disk below it, so counters can be
    // compared with what the test read even though a daemon does the I/O.
    StorageStack ntfs = stackOf("fuseblk", FsFamily::Fuse, {loop(true), nvmeDisk("nvme0n1", 1)});
    ntfs.fuseSubtype = "ntfs-3g";
    // Both mirrors have the same level and differ in their disks, which sets the expected writes:
    // 200 MB become 400 on two disks and 600 on three. Reads are expected once, so 400 MB for 200
    // MB read is other I/O.
    const StorageStack mirror =
        stackOf("ext4", FsFamily::Local,
                {md("raid1"), nvmeDisk("nvme0n1", 1), nvmeDisk("nvme1n1", 1)});
    const StorageStack threeWay = stackOf("ext4", FsFamily::Local,
                                          {md("raid1"), nvmeDisk("nvme0n1", 1),
                                           nvmeDisk("nvme1n1", 1), nvmeDisk("nvme2n1", 1)});
    // These are the same disks as the two-way mirror's with another level. The 400 MB for 200 MB
    // written that the mirror explains are too many here.
    const StorageStack stripes =
        stackOf("ext4", FsFamily::Local,
                {md("raid0"), nvmeDisk("nvme0n1", 1), nvmeDisk("nvme1n1", 1)});
    // Over three disks, two blocks of data come with one of parity, so writes grow by 3/2: 200 MB
    // become 300.
    const StorageStack parity = stackOf("ext4", FsFamily::Local,
                                        {md("raid5"), nvmeDisk("nvme0n1", 1),
                                         nvmeDisk("nvme1n1", 1), nvmeDisk("nvme2n1", 1)});
    // The lambda is called on the spot to build the chain. The transport "RAM" is what must
    // decide: the case that uses it moves 1000 of 1000 MB, which would be a proof on a real drive.
    const StorageStack zram = stackOf("ext4", FsFamily::Local, [] {
        BlockDevice ram = nvmeDisk("zram0");
        ram.transport = "RAM";
        return std::vector<BlockDevice>{ram};
    }());
    // This returns a change for changed() that sets the kernel's count of the process's own reads.
    // A count of 1000 MB for 1000 MB read gives a proof even though the device moved 3797, but
    // 2000 MB does not fit the test and must be ignored.
    const auto ownReads = [](uint64_t mib) {
        return [mib](TestCacheFacts& f) { f.traffic.ownProcessReadBytes = mib << 20; };
    };
    // A counter that cannot tell leaves the stack's verdict and reason in place and adds its doubt
    // after them. The cases append the amounts in brackets.
    const char* const otherIo =
        "direct I/O on ext4; cannot tell: other I/O on the drive during the test";
    // Too much traffic and too little are not treated alike. 1003 or 1100 MB for 1000 MB is within
    // the tolerance and proves the drive, while 3797 MB withdraws the proof but leaves the stack's
    // verdict, Bypassed on NVMe and Unverified on ntfs-3g. 300 MB is 30% and disproves it
    // outright, as other I/O can only add to the counters. The warm-up case shows that untimed
    // reads belong to the test: 143 + 9549 = 9692 MB, just what the drive moved.
    const struct {
        const char* name;
        StorageStack stack;
        TestCacheFacts facts;
        CacheVerdict verdict;
        // Several cases build this text by concatenation, so it has to own its characters; the
        // other tables manage with plain literals.
        std::string reason;
    } cases[] = {
        {"quiet: proven", onNvme, withQuiet(read(1000, movedBy(1003, 0)), 1000, 0, 0),
         CacheVerdict::Bypassed, "proven: the drive moved 1003 MB for 1000 MB read"},
        {"within the tolerance", onNvme, read(1000, movedBy(1100, 0)), CacheVerdict::Bypassed,
         "proven: the drive moved 1100 MB for 1000 MB read"},
        {"a concurrent reader: 3797 MB for 1000 MB", onNvme, read(1000, movedBy(3797, 0)),
         CacheVerdict::Bypassed, otherIo + std::string(" (3797 MB for 1000 MB)")},
        {"a concurrent writer", onNvme, written(100, movedBy(0, 509)), CacheVerdict::Bypassed,
         otherIo + std::string(" (509 MB for 100 MB)")},
        {"ntfs-3g under a concurrent reader: the stack's verdict stands", ntfs,
         read(1000, movedBy(3797, 0)), CacheVerdict::Unverified,
         "FUSE file system (ntfs-3g): it may cache behind the kernel; cannot tell: other I/O on "
         "the drive during the test (3797 MB for 1000 MB)"},
        {"ntfs-3g quiet and served from memory", ntfs, read(1000, movedBy(0, 0)),
         CacheVerdict::NotBypassed,
         "the drive moved 0% of the bytes read: the rest came from memory (FUSE file system "
         "(ntfs-3g): it may cache behind the kernel)"},
        {"too few bytes disprove under any other I/O", ntfs, read(1000, movedBy(300, 0)),
         CacheVerdict::NotBypassed,
         "the drive moved 30% of the bytes read: the rest came from memory (FUSE file system "
         "(ntfs-3g): it may cache behind the kernel)"},
        {"other I/O in both quiet moments", onNvme,
         withQuiet(read(1000, movedBy(1000, 0)), 1000, 100, 60), CacheVerdict::Bypassed,
         otherIo + std::string(" (1000 MB for 1000 MB)")},
        {"a little other I/O in both quiet moments", onNvme,
         withQuiet(read(1000, movedBy(1000, 0)), 1000, 1, 1), CacheVerdict::Bypassed,
         "proven: the drive moved 1000 MB for 1000 MB read"},
        {"the last test's tail in the moment before only", onNvme,
         withQuiet(written(1000, movedBy(0, 1000)), 1000, 100, 0, true), CacheVerdict::Bypassed,
         "proven: the drive moved 1000 MB for 1000 MB written"},
        {"a two-way mirror writes twice", mirror, written(200, movedBy(0, 400)),
         CacheVerdict::Bypassed, "proven: the drive moved 400 MB for 200 MB written"},
        {"a three-way mirror writes three times", threeWay, written(200, movedBy(0, 600)),
         CacheVerdict::Bypassed, "proven: the drive moved 600 MB for 200 MB written"},
        {"a mirror reads once", mirror, read(200, movedBy(400, 0)), CacheVerdict::Bypassed,
         otherIo + std::string(" (400 MB for 200 MB)")},
        {"stripes write once", stripes, written(200, movedBy(0, 400)), CacheVerdict::Bypassed,
         otherIo + std::string(" (400 MB for 200 MB)")},
        {"RAID 5 over three adds half", parity, written(200, movedBy(0, 300)),
         CacheVerdict::Bypassed, "proven: the drive moved 300 MB for 200 MB written"},
        {"a copy test's files add their metadata", onNvme,
         changed(written(32, movedBy(0, 64)), [](TestCacheFacts& f) { f.filesMade = 1000; }),
         CacheVerdict::Bypassed, "proven: the drive moved 64 MB for 32 MB written"},
        {"a queue-depth test's warm-up is its own", onNvme,
         changed(read(143, movedBy(9692, 0)),
                 [](TestCacheFacts& f) { f.untimedReadBytes = uint64_t{9549} << 20; }),
         CacheVerdict::Bypassed, "proven: the drive moved 9692 MB for 9692 MB read"},
        {"a queue-depth test's 68 times", onNvme, read(143, movedBy(9692, 0)),
         CacheVerdict::Bypassed, otherIo + std::string(" (9692 MB for 143 MB)")},
        {"VELMORA's own reads prove them under other I/O", onNvme,
         changed(read(1000, movedBy(3797, 0)), ownReads(1000)), CacheVerdict::Bypassed,
         "proven: the drive moved 1000 MB for 1000 MB read (VELMORA's own reads, counted in "
         "/proc/self/io)"},
        {"own reads counted twice prove nothing", onNvme,
         changed(read(1000, movedBy(3797, 0)), ownReads(2000)), CacheVerdict::Bypassed,
         otherIo + std::string(" (3797 MB for 1000 MB)")},
        {"own reads do not count where a FUSE daemon reads", ntfs,
         changed(read(1000, movedBy(3797, 0)), ownReads(1000)), CacheVerdict::Unverified,
         "FUSE file system (ntfs-3g): it may cache behind the kernel; cannot tell: other I/O on "
         "the drive during the test (3797 MB for 1000 MB)"},
        {"a cgroup of its own counts both directions", onNvme,
         changed(written(100, movedBy(0, 509)),
                 [](TestCacheFacts& f) { f.traffic.ownCgroupWrittenBytes = uint64_t{101} << 20; }),
         CacheVerdict::Bypassed,
         "proven: the drive moved 101 MB for 100 MB written (VELMORA's own I/O, counted by its "
         "cgroup)"},
        {"a RAM block device is memory, whatever it moved", zram, read(1000, movedBy(1000, 0)),
         CacheVerdict::NotBypassed, "zram0 is a RAM block device: the data is in memory"},
    };
    for (const auto& c : cases) {
        const CacheJudgement judged = judgeCache(c.stack, c.facts);
        EXPECT_EQ(verdictText(judged.verdict), std::string(verdictText(c.verdict))) << c.name;
        EXPECT_EQ(judged.reason, c.reason) << c.name;
        // This ties the number to the wording in both directions: a proof must carry its share,
        // and a case that is disproved or cannot tell must leave it empty.
        EXPECT_EQ(judged.provenShare.has_value(), judged.reason.starts_with("proven")) << c.name;
    }
}

// The ceiling is in bytes of data per second. SATA sends ten bits for each byte, so 3.0 Gbit/s
// carry at most 300e6 bytes.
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

// The speed is decimal and the size binary. The default 200 MiB at 450e6 bytes per second last
// about 0.47 s; 1 MiB would last about 2 ms, too short for the speed to mean anything.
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
    // This local hides the md() builder for the rest of the test. Its level stays unset, and the
    // links below it are still expected to add up.
    BlockDevice md;
    md.kind = BlockKind::Md;
    md.name = "md0";
    const StorageStack one = stackOf("ext4", FsFamily::Local, {sataDisk("sda", 0)});
    const StorageStack striped =
        stackOf("ext4", FsFamily::Local, {md, sataDisk("sda", 1), sataDisk("sdb", 1)});
    // Index 2 is sdb, after the array and sda. With its link gone the sum has no known ceiling, so
    // 650e6 must pass here although it fails on `striped`.
    StorageStack oneUnknown = striped;
    oneUnknown.chain[2].link.reset();
    // One link allows 300e6 bytes per second and two allow 600e6. So 450e6 fails on one disk and
    // passes on two, and 650e6 fails on both together. Exactly 300e6 passes: a figure has to be
    // above the ceiling to count against the drive.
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
        // The table gives no wording for the bypassed cases, so their verdict is all that is
        // checked.
        if (!bypassed) {
            EXPECT_EQ(judged.reason, c.reason) << c.name;
        }
    }
}

TEST(CacheVerdict, FromTheStackAndWhatTheTestSaw)
{
    // Default facts carry no bytes, counters or speed, so the stack alone decides. The other facts
    // here change one field each.
    const TestCacheFacts plain;
    TestCacheFacts fellBack;
    // The case that uses this lies on a memory file system, yet the refusal is the reason
    // expected: what the test met itself comes before what the stack suggests.
    fellBack.fellBackToBuffered = true;
    TestCacheFacts resident;
    resident.residentShare = 0.42;
    TestCacheFacts fewResident;
    // A share of 2% is let pass, while the 42% above it counts against the test.
    fewResident.residentShare = 0.02;
    TestCacheFacts copyOnWrite;
    // The error text goes into the reason word for word, in brackets.
    copyOnWrite.copyOnWriteError = "Operation not supported";

    // The loop's setting has three states, each with its own verdict: off is NotBypassed, on is
    // Bypassed, and unknown is Unverified. ZFS follows the same pattern by version: 2.1.11-1,
    // whose package suffix must not upset the comparison, is below the limit, 2.3.0 meets it, and
    // an unknown version is Unverified. The overlays here have no nested stack, so the upper
    // directory's type name decides.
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
             // The reason names the subtype, not the full "fuse.sshfs", so the case has to set
             // both.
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
