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
}

}  // namespace
}  // namespace velmora
