// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// What the drive itself moved: the devices at the bottom of a stack and their
// counters, from a /sys tree of the test's own and from this machine.

#include "engine/storage/device_counters.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

BlockDevice device(const char* name, BlockKind kind, unsigned depth)
{
    BlockDevice device;
    device.name = name;
    device.kind = kind;
    device.depth = depth;
    return device;
}

// The bottom is whatever ends each branch of the chain, below the overlay's
// upper directory and loop backing files too, but never a loop device.
TEST(DeviceCounters, TheBottomDevicesEndEveryBranchButNeverALoop)
{
    StorageStack raid;
    raid.chain = {device("dm-1", BlockKind::DmLvm, 0),     device("md0", BlockKind::Md, 1),
                  device("sda1", BlockKind::Partition, 2), device("sda", BlockKind::Disk, 3),
                  device("sdb1", BlockKind::Partition, 2), device("sdb", BlockKind::Disk, 3)};
    EXPECT_EQ(bottomDevices(raid), (std::vector<std::string>{"sda", "sdb"}));

    StorageStack loopInMemory;
    loopInMemory.chain = {device("loop0", BlockKind::Loop, 0)};
    loopInMemory.under.push_back(StorageStack{});
    EXPECT_TRUE(bottomDevices(loopInMemory).empty());

    StorageStack upper;
    upper.chain = {device("loop1", BlockKind::Loop, 0), device("vda", BlockKind::Disk, 1)};
    StorageStack overlay;
    overlay.family = FsFamily::Overlay;
    overlay.under.push_back(upper);
    EXPECT_EQ(bottomDevices(overlay), std::vector<std::string>{"vda"});
}

TEST(DeviceCounters, SectorsReadAndWrittenAreAddedUpAndTheirDifferenceIsTheTraffic)
{
    test::ScratchDir root;
    ASSERT_TRUE(root.made());
    const auto stat = [&](const char* name, const char* text) {
        const std::filesystem::path dir =
            std::filesystem::path(root.path()) / "sys/class/block" / name;
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "stat") << text;
    };
    stat("vda", "  100 0 2048 0  50 0 4096 0 0 0 0\n");
    stat("vdb", "1 0 10 0 1 0 20 0 0 0 0 0 0 0 0 0 0\n");
    stat("broken", "1 2 3\n");
    const SystemRoot sys{root.path()};

    const DeviceCounters before =
        readDeviceCounters({"vda", "vdb", "broken", "gone", "../vda"}, sys);
    EXPECT_EQ(before.devices, (std::vector<std::string>{"vda", "vdb"}));
    EXPECT_EQ(before.readBytes, (2048u + 10u) * 512u);
    EXPECT_EQ(before.writtenBytes, (4096u + 20u) * 512u);

    stat("vda", "  100 0 4096 0  50 0 4096 0 0 0 0\n");
    const DeviceTraffic traffic = trafficBetween(before, readDeviceCounters({"vda", "vdb"}, sys));
    EXPECT_EQ(traffic.devices, (std::vector<std::string>{"vda", "vdb"}));
    EXPECT_EQ(traffic.readBytes, 2048u * 512u);
    EXPECT_EQ(traffic.writtenBytes, 0u);

    // A device that stopped answering in between: nothing is claimed.
    EXPECT_TRUE(trafficBetween(before, readDeviceCounters({"vda"}, sys)).devices.empty());
}

// The test's traffic lies between the end of the quiet moment before it and
// the start of the one after; what the devices moved in those moments, and
// this process's own I/O during the test, come with it.
TEST(DeviceCounters, TheTestLiesBetweenTheQuietMomentsAndOwnIoIsItsOwn)
{
    const auto reading = [](uint64_t readMiB, uint64_t writtenMiB, int64_t atMs,
                            uint64_t ownReadMiB) {
        CounterReading r;
        r.readBytes = readMiB << 20;
        r.writtenBytes = writtenMiB << 20;
        r.atMs = atMs;
        r.own.processReadBytes = ownReadMiB << 20;
        return r;
    };
    DeviceCounters before;
    before.devices = {"vda"};
    static_cast<CounterReading&>(before) = reading(100, 50, 1000, 7);
    before.later = reading(130, 50, 1100, 7);  // another reader: 30 MiB in 100 ms
    DeviceCounters after;
    after.devices = {"vda"};
    static_cast<CounterReading&>(after) = reading(1330, 52, 2100, 1007);
    after.later = reading(1340, 60, 2200, 1007);

    const DeviceTraffic traffic = trafficBetween(before, after);
    EXPECT_EQ(traffic.readBytes, uint64_t{1200} << 20);
    EXPECT_EQ(traffic.writtenBytes, uint64_t{2} << 20);
    EXPECT_EQ(traffic.testMs, 1000);
    ASSERT_TRUE(traffic.quietBefore && traffic.quietAfter);
    EXPECT_EQ(traffic.quietBefore->readBytes, uint64_t{30} << 20);
    EXPECT_EQ(traffic.quietAfter->readBytes, uint64_t{10} << 20);
    EXPECT_EQ(traffic.quietAfter->writtenBytes, uint64_t{8} << 20);
    EXPECT_EQ(traffic.quietAfter->ms, 100);
    EXPECT_EQ(traffic.ownProcessReadBytes, uint64_t{1000} << 20);
    EXPECT_EQ(traffic.ownCgroupReadBytes, std::nullopt);

    // Without quiet moments the readings themselves bound the test.
    DeviceCounters plainBefore = before;
    plainBefore.later.reset();
    const DeviceTraffic plain = trafficBetween(plainBefore, after);
    EXPECT_EQ(plain.readBytes, uint64_t{1230} << 20);
    EXPECT_FALSE(plain.quietBefore);
}

// The kernel's count of this process's own I/O, from a /proc and /sys tree:
// per device from the io.stat of a cgroup it has to itself, never from one it
// shares; its reads from any block device from /proc/self/io.
TEST(DeviceCounters, OwnIoComesFromACgroupOfItsOwnAndProcSelfIo)
{
    test::ScratchDir root;
    ASSERT_TRUE(root.made());
    const auto write = [&](const std::string& path, const std::string& text) {
        const std::filesystem::path file = std::filesystem::path(root.path()) / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    };
    const std::string scope = "sys/fs/cgroup/user.slice/user-1000.slice/app-velmora.scope";
    write("proc/self/cgroup", "0::/user.slice/user-1000.slice/app-velmora.scope\n");
    write("proc/self/io",
          "rchar: 5\nwchar: 6\nsyscr: 1\nsyscw: 1\nread_bytes: 4096\n"
          "write_bytes: 8192\ncancelled_write_bytes: 0\n");
    write(scope + "/cgroup.procs", std::to_string(::getpid()) + "\n");
    write(scope + "/io.stat",
          "254:0 rbytes=1048576 wbytes=2097152 rios=1 wios=2 dbytes=0 dios=0\n"
          "254:16 rbytes=10 wbytes=20 rios=1 wios=1 dbytes=0 dios=0\n"
          "7:0 rbytes=999 wbytes=999 rios=1 wios=1 dbytes=0 dios=0\n");
    write("sys/class/block/vda/dev", "254:0\n");
    write("sys/class/block/vdb/dev", "254:16\n");
    write("sys/class/block/vdc/dev", "254:32\n");
    const SystemRoot sys{root.path()};

    OwnIo own = readOwnIo({"vda", "vdb", "vdc"}, sys);
    EXPECT_EQ(own.cgroupReadBytes, 1048576u + 10u);  // vdc did nothing yet
    EXPECT_EQ(own.cgroupWrittenBytes, 2097152u + 20u);
    EXPECT_EQ(own.processReadBytes, 4096u);
    EXPECT_EQ(readOwnIo({"vda", "gone"}, sys).cgroupReadBytes, std::nullopt);

    write(scope + "/cgroup.procs", std::to_string(::getpid()) + "\n1\n");
    own = readOwnIo({"vda"}, sys);
    EXPECT_EQ(own.cgroupReadBytes, std::nullopt) << "a shared cgroup counts others too";
    EXPECT_EQ(own.processReadBytes, 4096u);

    write("proc/self/io", "read_bytes: many\n");
    write("proc/self/cgroup", "0::/\n");
    own = readOwnIo({"vda"}, sys);
    EXPECT_EQ(own.processReadBytes, std::nullopt);
    EXPECT_EQ(own.cgroupReadBytes, std::nullopt);
}

// This machine's root device counts a direct read of 4 MiB it has not cached.
TEST(DeviceCounters, ADirectReadOnThisMachineShowsInItsDisksCounters)
{
    const std::vector<std::string> devices = bottomDevices(probeStorageStack("/var/tmp"));
    if (devices.empty()) GTEST_SKIP() << "/var/tmp has no block device under it";
    test::ScratchDir dir;
    ASSERT_TRUE(dir.made());
    const std::string path = dir.path() + "/data";
    std::vector<char> data(4u << 20, 'x');
    std::ofstream(path, std::ios::binary)
        .write(data.data(), static_cast<std::streamsize>(data.size()));
    ::sync();
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECT);
    ASSERT_GE(fd, 0);
    void* buffer = nullptr;
    ASSERT_EQ(::posix_memalign(&buffer, 4096, data.size()), 0);
    const DeviceCounters before = readDeviceCounters(devices);
    const ssize_t got = ::pread(fd, buffer, data.size(), 0);
    const DeviceTraffic traffic = trafficBetween(before, readDeviceCounters(devices));
    ::free(buffer);
    ::close(fd);
    ASSERT_EQ(got, static_cast<ssize_t>(data.size()));
    ASSERT_FALSE(traffic.devices.empty());
    EXPECT_GE(traffic.readBytes, data.size());
    // The kernel counts the read as this process's own too.
    ASSERT_TRUE(traffic.ownProcessReadBytes);
    EXPECT_GE(*traffic.ownProcessReadBytes, data.size());
    if (!traffic.ownCgroupReadBytes) {
        std::cout << "no cgroup of this process's own with io.stat (a scope of its own, as "
                     "systemd-run --user --scope gives): its count is not checked here\n";
    } else {
        EXPECT_GE(*traffic.ownCgroupReadBytes, data.size());
    }
}

}  // namespace
}  // namespace velmora
