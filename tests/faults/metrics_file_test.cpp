// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// --openmetrics into a directory that cannot take the file: the run keeps the
// file that was there whole, says why once and keeps its report and exit
// status.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "mounted_fs.h"
#include "runner.h"

namespace velmora::faults {
namespace {

// Runs the runner twice with the same arguments against a fresh 1 MiB tmpfs for each case. The
// first run writes a good metrics file, the case's spoil function then makes the directory refuse
// another, and the second run is held against the bytes saved in between and the names the case
// expects.
std::string bytesOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    // A missing or empty file inserts nothing, so both give "".
    bytes << file.rdbuf();
    return bytes.str();
}

std::vector<std::string> namesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so the names are sorted to compare with a case's
    // `left`, which must be listed sorted too.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FaultMetricsFile, AReadOnlyOrFullDirectoryKeepsThePreviousFile)
{
    // `says` is a fragment of the reason: "ead-only" matches both "Read-only" and "read-only".
    const struct {
        const char* what;
        void (*spoil)(const std::string& dir);
        const char* says;
        std::vector<std::string> left;
    } cases[] = {
        {"read-only",
         [](const std::string& dir) {
             ASSERT_EQ(runCommand({"mount", "-o", "remount,ro", dir}).exitStatus, 0);
         },
         "ead-only",
         {"velmora.prom"}},
        {"full", fillFileSystem, "No space left", {"filler", "velmora.prom"}},
    };
    // The tested drive lies outside the spoiled file system, so the second run can still measure
    // it.
    test::ScratchDir drive;
    ASSERT_TRUE(drive.made());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MountedFileSystem metrics({FsKind::Tmpfs, 1});
        if (!metrics.mounted()) GTEST_SKIP() << metrics.why();
        const std::string file = metrics.mountPoint() + "/velmora.prom";
        const std::vector<std::string> args = {"--drive", drive.path(), "--size",        "10",
                                               "--tests", "read",       "--openmetrics", file};
        const ChildResult first = runRunner(args);
        ASSERT_EQ(first.exitStatus, 0) << first.err;
        const std::string before = bytesOf(file);
        // Without this an absent first file would read as "" and the later comparison could pass
        // on nothing.
        ASSERT_NE(before.find("velmora_throughput_bytes_per_second{"), std::string::npos);
        c.spoil(metrics.mountPoint());

        const ChildResult run = runRunner(args);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_NE(run.out.find("Drive Size 10MB"), std::string::npos) << run.out;
        EXPECT_EQ(countOf(run.err, "velmora-cli: "), 1u) << run.err;
        EXPECT_NE(run.err.find("the metrics were not written to " + file), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(bytesOf(file), before);
        // A partial or temporary file left beside the old one would show up here as an extra name.
        EXPECT_EQ(namesIn(metrics.mountPoint()), c.left);
        EXPECT_TRUE(std::filesystem::is_empty(drive.path()));
    }
}

}  // namespace
}  // namespace velmora::faults
