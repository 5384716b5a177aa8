// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The conditions a run records: the devices' write cache and discard
// granularity and the last periodic fstrim from a tree of the test's own,
// the discard mount options, the fill level and its bands, and a real
// file's blocks before and after they hold data.

#include "engine/storage/run_conditions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/descriptor.h"
#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Makes the parent directories first, so a test can name a deep path at once. The temporary stream
// closes the file before the function returns, so a time stamp set afterwards is not changed by a
// late write.
void write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A local ext4 stack with one Disk entry for each name, in the order given. The names lead to the
// files under sys/class/block; the options are the text from which the discard options are picked.
StorageStack stackOn(std::vector<std::string> disks, std::string options)
{
    StorageStack stack;
    stack.fsType = "ext4";
    stack.family = FsFamily::Local;
    stack.mountOptions = std::move(options);
    for (const std::string& name : disks) {
        BlockDevice disk;
        disk.kind = BlockKind::Disk;
        disk.name = name;
        stack.chain.push_back(disk);
    }
    return stack;
}

TEST(RunConditions, DevicesDiscardAndFstrimFromTheSystem)
{
    test::ScratchDir root;
    ASSERT_TRUE(root.made());
    // The scratch directory plays the system's root, so the devices and the timer found do not
    // depend on the machine that runs the test.
    const fs::path block = fs::path(root.path()) / "sys/class/block";
    write(block / "nvme0n1/queue/write_cache", "write back\n");
    write(block / "nvme0n1/queue/discard_granularity", "512\n");
    write(block / "sda/queue/write_cache", "write through\n");
    write(block / "sda/queue/discard_granularity", "0\n");
    write(fs::path(root.path()) / "usr/lib/systemd/system/fstrim.timer", "[Timer]\n");
    const fs::path stamp = fs::path(root.path()) / "var/lib/systemd/timers/stamp-fstrim.timer";
    write(stamp, "");
    // The file is empty; its modification time alone tells when fstrim last ran.
    fs::last_write_time(stamp, fs::file_time_type::clock::now());

    const RunConditions conditions = readRunConditions(
        root.path(),
        stackOn({"nvme0n1", "sda"}, "rw,relatime,discard=async,nodiscard,discard=async"),
        SystemRoot{root.path()});
    ASSERT_EQ(conditions.devices.size(), 2u);
    // The newline that ends the file is not part of the value.
    EXPECT_EQ(conditions.devices[0].writeCache, "write back");
    EXPECT_EQ(conditions.devices[0].discardGranularityBytes, 512u);
    EXPECT_EQ(conditions.devices[1].discardGranularityBytes, 0u);
    // Devices with different modes give both, joined in the order of the chain.
    EXPECT_EQ(conditions.writeCache(), "write back+write through");
    // Each discard option is listed once, where it first appears: the second discard=async is
    // dropped, and rw and relatime are passed over.
    EXPECT_EQ(conditions.discardOptions, (std::vector<std::string>{"discard=async", "nodiscard"}));
    EXPECT_TRUE(conditions.fstrimTimerKnown);
    ASSERT_TRUE(conditions.fstrimLastRunSeconds);
    EXPECT_NEAR(static_cast<double>(*conditions.fstrimLastRunSeconds),
                static_cast<double>(time(nullptr)), 5 * 60);
    // The scratch directory's own file system says how full it is.
    ASSERT_TRUE(conditions.fillPercent());
    EXPECT_GE(*conditions.fillPercent(), 0);
    EXPECT_LE(*conditions.fillPercent(), 100);
}

TEST(RunConditions, WhatTheSystemDoesNotSayStaysUnknown)
{
    test::ScratchDir root;
    ASSERT_TRUE(root.made());
    const RunConditions conditions =
        readRunConditions(root.path() + "/gone", stackOn({"sda"}, "rw"), SystemRoot{root.path()});
    // The path does not exist, so no figure is given at all; a 0 would read as an empty file
    // system.
    EXPECT_FALSE(conditions.fillPercent());
    EXPECT_EQ(conditions.fillBand(), FillBand::Unknown);
    EXPECT_EQ(conditions.writeCache(), "") << "one device unknown leaves the whole unknown";
    EXPECT_TRUE(conditions.discardOptions.empty());
    EXPECT_FALSE(conditions.fstrimTimerKnown);
    EXPECT_FALSE(conditions.fstrimLastRunSeconds);
    EXPECT_EQ(conditions.workFileBlocks, WorkFileBlocks::Unknown);
}

TEST(RunConditions, FillBandsAsDfCountsTheRoom)
{
    RunConditions conditions;
    const struct {
        uint64_t used, available;
        FillBand band;
    } kRows[] = {{10, 90, FillBand::UnderQuarter},
                 {25, 75, FillBand::Middle},
                 {75, 25, FillBand::Middle},
                 {76, 24, FillBand::OverThreeQuarters},
                 {100, 0, FillBand::OverThreeQuarters}};
    for (const auto& row : kRows) {
        // Only used and available are set: the share is taken of their sum. 25 of 100 and 75 of
        // 100 are both Middle, so that band includes its two ends, and 76 of 100 lies above it.
        conditions.usedBytes = row.used;
        conditions.availableBytes = row.available;
        EXPECT_EQ(conditions.fillBand(), row.band) << row.used;
    }
    EXPECT_STREQ(fillBandText(FillBand::Middle), "25-75 %");
    EXPECT_STREQ(fillBandToken(FillBand::OverThreeQuarters), "over75");
}

// On the scratch directory's real file system: an empty file and one of
// allocated, unwritten blocks are fresh; written ones are not.
TEST(RunConditions, WorkFileBlocksFreshUntilWritten)
{
    test::ScratchDir dir;
    ASSERT_TRUE(dir.made());
    const std::string path = dir.path() + "/work";
    const Descriptor fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_TRUE(fd.valid());
    // The empty file is asked first because it shows whether the file system answers at all. If it
    // does not, the later checks would have nothing to go by.
    const WorkFileBlocks empty = workFileBlocksOf(path);
    if (empty == WorkFileBlocks::Unknown) GTEST_SKIP() << "no FIEMAP on " << dir.path();
    EXPECT_EQ(empty, WorkFileBlocks::Fresh);
    // Where fallocate is refused, only this case is left out; the written one below still runs.
    if (fallocate(fd.fd(), 0, 0, 1 << 20) == 0) {
        ASSERT_EQ(fsync(fd.fd()), 0);
        EXPECT_EQ(workFileBlocksOf(path), WorkFileBlocks::Fresh) << "allocated, not written";
    }
    const std::string data(1 << 16, 'x');
    // 64 KiB are enough, even inside 1 MiB of allocated blocks: one written part makes the whole
    // file count as Written.
    ASSERT_EQ(pwrite(fd.fd(), data.data(), data.size(), 0), static_cast<ssize_t>(data.size()));
    // Before the sync the data may exist only in memory, and the block map could still show
    // unwritten blocks or none.
    ASSERT_EQ(fsync(fd.fd()), 0);
    EXPECT_EQ(workFileBlocksOf(path), WorkFileBlocks::Written);
    // A missing file is Unknown, not Fresh, unlike an empty one.
    EXPECT_EQ(workFileBlocksOf(dir.path() + "/none"), WorkFileBlocks::Unknown);
}

}  // namespace
}  // namespace velmora
