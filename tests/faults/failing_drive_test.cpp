// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A drive that begins to fail during a run: slowfs over an ext4 image makes
// its reads or its writes fail once 5 MiB of them have passed, each failing
// request taking 200 ms as on a dying disk. Every test ends at its first
// failed request with its reason, the tests after it still run, a read test
// whose fill failed shows no figure, and the run ends with status 1 and
// leaves nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "mounted_fs.h"
#include "runner.h"
#include "tree_state.h"

namespace velmora::faults {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFailDelayMs = 200;
// A run that stops at each test's first error waits 200 ms per test; one that
// went on would wait as long for every transfer left (a random pass over
// 20 MB is 320 of them: over a minute). The rest is room for the tests' own
// work on a busy machine.
constexpr auto kRunBound = std::chrono::seconds(5);

struct FailingTest {
    const char* token;      // the JSON's short name: "rread"
    const char* caption;    // "Random Read"
    const char* operation;  // what failed: "read", "write", "fill"
};

struct Case {
    const char* name;
    const char* failures;  // slowfs's --fail
    const char* tests;     // the runner's --tests
    const char* reason;
    std::vector<FailingTest> failing;  // in the order they run
    std::vector<std::string> passing;  // tests that run to their end
};

const Case kCases[] = {
    {"reads fail",
     "read=EIO@5M",
     "disk",
     "Input/output error",
     {{"read", "Read", "read"}, {"rread", "Random Read", "read"}},
     {"write", "rwrite"}},
    {"writes fail",
     "write=EIO@5M",
     "disk",
     "Input/output error",
     {{"write", "Write", "write"},
      {"read", "Read", "fill"},
      {"rread", "Random Read", "fill"},
      {"rwrite", "Random Write", "write"}},
     {}},
    {"the read test's fill fails",
     "write=EIO@5M",
     "read",
     "Input/output error",
     {{"read", "Read", "fill"}},
     {}},
    {"the read test's fill finds no space",
     "write=ENOSPC@5M",
     "read",
     "No space left on device",
     {{"read", "Read", "fill"}},
     {}},
};

// The failure the runner reports for a test: its caption, the work file in a
// work directory of the drive, the reason, and the sentence made of them.
void expectFailure(const test::json& failure, const FailingTest& test, const Case& c,
                   const std::string& drive)
{
    const std::string path = failure.at("path").get<std::string>();
    EXPECT_EQ(failure.at("test").get<std::string>(), test.caption);
    EXPECT_TRUE(path.starts_with(drive + "/TRUSKEL.")) << path;
    EXPECT_NE(path.find("/VELMORA."), std::string::npos) << path;
    EXPECT_EQ(failure.at("reason").get<std::string>(), c.reason);
    const std::string sentence = std::string(test.caption) + ": cannot " + test.operation;
    EXPECT_EQ(failure.at("message").get<std::string>(), sentence + " " + path + ": " + c.reason);
}

// The failing tests complete no pass, and one whose fill failed read nothing
// and scores 0; the passing ones ran to their end and have their figure.
void expectFigures(const test::json& json, const Case& c)
{
    for (const FailingTest& test : c.failing) {
        SCOPED_TRACE(test.token);
        const test::json* entry = testEntry(json, test.token);
        ASSERT_NE(entry, nullptr) << "the test did not run";
        EXPECT_EQ(entry->at("passes").get<double>(), 0);
        if (std::strcmp(test.operation, "fill") != 0) continue;
        EXPECT_EQ(entry->at("bytes").get<double>(), 0);
        EXPECT_EQ(json.at("scores").at(test.token).get<double>(), 0);
    }
    for (const std::string& token : c.passing) {
        SCOPED_TRACE(token);
        const test::json* entry = testEntry(json, token);
        ASSERT_NE(entry, nullptr) << "the test did not run";
        EXPECT_GE(entry->at("passes").get<double>(), 1);
        EXPECT_GT(json.at("scores").at(token).get<double>(), 0);
    }
}

// One run of the case's tests with --json on a drive failing as it says.
void expectEachTestEndsAtItsFirstError(MountedFileSystem& fs, const Case& c)
{
    const TreeState before = TreeState::of(fs.mountPoint());
    const Clock::time_point start = Clock::now();
    const ChildResult result =
        runRunner({"--drive", fs.mountPoint(), "--size", "20", "--tests", c.tests, "--json"});
    const auto took = Clock::now() - start;

    EXPECT_EQ(result.killedBy, 0) << strsignal(result.killedBy);
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_LT(took, kRunBound) << "the failing drive was kept busy";
    EXPECT_EQ(countOf(fs.fuseLog(), "slowfs: fail "), c.failing.size())
        << "one failed request per test:\n"
        << fs.fuseLog();
    EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
    std::string error;
    const auto json = runnerJson(result, &error);
    ASSERT_TRUE(json) << error << "\n" << result.out;
    const test::json& failures = json->at("failures");
    EXPECT_EQ(failures.size(), c.failing.size()) << result.err;
    for (size_t i = 0; i < std::min(failures.size(), c.failing.size()); ++i) {
        expectFailure(failures[i], c.failing[i], c, fs.mountPoint());
        const std::string line =
            "velmora-cli: " + failures[i].at("message").get<std::string>() + "\n";
        EXPECT_NE(result.err.find(line), std::string::npos) << result.err;
    }
    expectFigures(*json, c);
}

TEST(FaultFailingDrive, EachTestEndsAtItsFirstErrorTheNextStillRunAndNothingIsLeft)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        MountedFileSystem fs(FsRequest{.kind = FsKind::Slowed,
                                       .slowOperations = "",
                                       .failures = c.failures,
                                       .failDelayMs = kFailDelayMs});
        if (!fs.mounted()) GTEST_SKIP() << fs.why();
        expectEachTestEndsAtItsFirstError(fs, c);
    }
}

// The sustained write on a drive that runs out of room 20 MiB in: it ends at
// the first failed write with the reason, keeps the samples it took, exits
// with 1 and leaves nothing.
TEST(FaultFailingDrive, ASustainedWriteEndsAtTheFirstFailedWriteAndKeepsItsSamples)
{
    MountedFileSystem fs(FsRequest{.kind = FsKind::Slowed,
                                   .sizeMiB = 256,
                                   .slowOperations = "",
                                   .failures = "write=ENOSPC@20M",
                                   .failDelayMs = kFailDelayMs});
    if (!fs.mounted()) GTEST_SKIP() << fs.why();
    const TreeState before = TreeState::of(fs.mountPoint());
    const ChildResult result =
        runRunner({"--profile", "sustained", "--drive", fs.mountPoint(), "--percent-free", "50",
                   "--interval-ms", "100", "--json"});
    EXPECT_EQ(result.killedBy, 0) << strsignal(result.killedBy);
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
    std::string error;
    const auto json = runnerJson(result, &error);
    ASSERT_TRUE(json) << error << "\n" << result.out;
    const test::json& failures = json->at("failures");
    ASSERT_EQ(failures.size(), 1u) << result.err;
    EXPECT_EQ(failures[0].at("test").get<std::string>(), "Sustained write");
    EXPECT_EQ(failures[0].at("reason").get<std::string>(), "No space left on device");
    EXPECT_FALSE(json->at("samples").empty()) << "the samples so far are kept";
    EXPECT_LE(json->at("bytesWritten").get<double>(), 20 << 20) << "only what the drive took";
    EXPECT_GT(json->at("targetBytes").get<double>(), 40 << 20);
}

}  // namespace
}  // namespace velmora::faults
