// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The conditions a run records and compares by, on a real ext4 image: the
// same drive 10 % and 90 % full (a plain file of the test's own fills it)
// measured different things, and compares only with --across-keys, marked;
// a run kept before conditions were recorded still compares with a new one,
// marked "conditions unknown".

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/descriptor.h"
#include "mounted_fs.h"
#include "runner.h"

namespace velmora::faults {
namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Grows the filler so the file system is `percent` full as df counts it.
::testing::AssertionResult fillTo(const std::string& mountPoint, double percent)
{
    struct statvfs info {};
    if (statvfs(mountPoint.c_str(), &info) != 0) return ::testing::AssertionFailure() << "statvfs";
    const double unit = static_cast<double>(info.f_frsize);
    const double used = static_cast<double>(info.f_blocks - info.f_bfree) * unit;
    const double usable = used + static_cast<double>(info.f_bavail) * unit;
    const std::string filler = mountPoint + "/filler";
    const Descriptor fd(open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    struct stat status {};
    if (!fd.valid() || fstat(fd.fd(), &status) != 0) return ::testing::AssertionFailure() << filler;
    const double grow = usable * percent / 100 - used;
    const off_t size = status.st_size + static_cast<off_t>(grow > 0 ? grow : 0);
    if (fallocate(fd.fd(), 0, 0, size) != 0) return ::testing::AssertionFailure() << "fallocate";
    return ::testing::AssertionSuccess();
}

std::string runAt(const MountedFileSystem& fs, const std::string& file)
{
    const ChildResult run =
        runRunner({"--drive", fs.mountPoint(), "--size", "1", "--tests", "write", "--json"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    std::ofstream(file) << run.out;
    return run.out;
}

TEST(FaultConditions, RunsAtDifferentFillLevelsCompareOnlyAcrossKeys)
{
    MountedFileSystem fs({FsKind::Ext4, 1024, false});
    if (!fs.mounted()) GTEST_SKIP() << fs.name() << " not mounted: " << fs.why();
    const std::string emptier = fs.scratch() + "/at-10.json";
    const std::string fuller = fs.scratch() + "/at-90.json";
    ASSERT_TRUE(fillTo(fs.mountPoint(), 10));
    const std::string first = runAt(fs, emptier);
    ASSERT_TRUE(fillTo(fs.mountPoint(), 90));
    const std::string second = runAt(fs, fuller);
    std::string error;
    for (const auto& [text, band] : {std::pair{first, "under25"}, std::pair{second, "over75"}}) {
        const std::optional<test::json> run = test::parseJson(text, &error);
        ASSERT_TRUE(run) << error;
        EXPECT_EQ(run->at("conditions").at("fillBand"), band) << text;
    }

    const ChildResult refused = runRunner({"--compare", emptier, fuller});
    EXPECT_EQ(refused.exitStatus, 1) << refused.out << refused.err;
    EXPECT_TRUE(contains(refused.err, "measured different things")) << refused.err;
    EXPECT_TRUE(contains(refused.err, "(under 25 %), write cache")) << refused.err;
    EXPECT_TRUE(contains(refused.err, "(over 75 %), write cache")) << refused.err;

    const ChildResult across = runRunner({"--compare", emptier, fuller, "--across-keys"});
    EXPECT_NE(across.exitStatus, 1) << across.err;
    EXPECT_EQ(countOf(across.out, "(measured something else)"), 1u) << across.out;
    EXPECT_TRUE(contains(across.out, "(over 75 %)")) << across.out;

    // A run kept before the conditions were recorded.
    std::optional<test::json> old = test::parseJson(first, &error);
    ASSERT_TRUE(old) << error;
    old->erase("conditions");
    const std::string earlier = fs.scratch() + "/earlier.json";
    std::ofstream(earlier) << old->dump();
    const ChildResult unknown = runRunner({"--compare", earlier, fuller});
    EXPECT_NE(unknown.exitStatus, 1) << unknown.err;
    EXPECT_EQ(countOf(unknown.out, "(measured something else)"), 0u) << unknown.out;
    EXPECT_EQ(countOf(unknown.out, "(conditions unknown)"), 2u) << unknown.out;
}

}  // namespace
}  // namespace velmora::faults
