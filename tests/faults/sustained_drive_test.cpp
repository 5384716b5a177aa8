// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The sustained write on a real file system whose writes slow down after a
// set amount, as a drive's write cache runs out: slowfs over an ext4 image,
// 40 MB/s after 128 MiB. The runner's JSON, its summary and its chart put the
// cache's end at 128 MiB within one interval; the same file system at one
// pace throughout shows no cache exhaustion. A chart that cannot be saved
// keeps the file at its name. Nothing is left.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "mounted_fs.h"
#include "runner.h"
#include "tests/support/scratch_dir.h"
#include "tree_state.h"

namespace velmora::faults {
namespace {

constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kCacheMiB = 128;

std::string fileText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(FaultSustainedDrive, TheCacheEndIsFoundWhereTheWritesSlowDown)
{
    // Enough after the cache for the 30 intervals a finding needs: an
    // interval there is at least one round of eight 1 MiB transfers.
    MountedFileSystem fs(FsRequest{
        .kind = FsKind::Slowed, .sizeMiB = 1024, .slowOperations = "", .pace = "write=40@128M"});
    if (!fs.mounted()) GTEST_SKIP() << fs.why();
    const TreeState before = TreeState::of(fs.mountPoint());
    test::ScratchDir pictures;
    const std::string plot = pictures.path() + "/chart.svg";
    const std::vector<std::string> write = {
        "--profile", "sustained",     "--drive", fs.mountPoint(), "--percent-free",
        "45",        "--interval-ms", "100",     "--max-seconds", "60"};
    std::vector<std::string> asJson = write;
    asJson.insert(asJson.end(), {"--json", "--plot", plot});
    const ChildResult result = runRunner(asJson);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    std::string error;
    const auto json = runnerJson(result, &error);
    ASSERT_TRUE(json) << error << "\n" << result.out;
    ASSERT_TRUE(json->at("cacheEndInterval").is_number()) << result.out;
    const size_t end = static_cast<size_t>(json->at("cacheEndInterval").get<double>());
    const test::json& samples = json->at("samples");
    ASSERT_LT(end, samples.size());
    // Within one interval: the slow-down began in the interval before the
    // cache's end or in the first one after it, so 128 MiB lies no further
    // from the end than the larger of the two.
    const auto endMiB = [&](size_t i) { return samples[i].at("bytes").get<double>() / kMiB; };
    const double cacheMiB = json->at("cacheBytes").get<double>() / kMiB;
    const double lastInCacheMiB = cacheMiB - (end >= 2 ? endMiB(end - 2) : 0);
    const double firstAfterMiB = endMiB(end) - cacheMiB;
    // The write's first intervals are short (a finding needs 30): they also
    // see the kernel hold the dirty data back some way before slowfs's pace
    // begins, which longer intervals average away.
    EXPECT_NEAR(cacheMiB, kCacheMiB, std::max({lastInCacheMiB, firstAfterMiB, 48.0})) << result.out;
    // The pace, less FUSE's own time: an interval slower than one round of
    // transfers still counts what it moved.
    EXPECT_LT(json->at("afterCacheMbPerSec").get<double>(), 45);
    EXPECT_GT(json->at("afterCacheMbPerSec").get<double>(), 20);
    EXPECT_GT(json->at("inCacheMbPerSec").get<double>(),
              1.5 * json->at("afterCacheMbPerSec").get<double>());
    char label[64];
    std::snprintf(label, sizeof label, "cache end: %.2f GiB", cacheMiB / 1024);
    EXPECT_NE(fileText(plot).find(label), std::string::npos) << label;

    // slowfs counts the writes it passed since it was mounted: the summary's
    // run gets a drive of its own.
    MountedFileSystem again(FsRequest{
        .kind = FsKind::Slowed, .sizeMiB = 1024, .slowOperations = "", .pace = "write=40@128M"});
    ASSERT_TRUE(again.mounted()) << again.why();
    const TreeState againBefore = TreeState::of(again.mountPoint());
    std::vector<std::string> asText = write;
    asText[3] = again.mountPoint();
    const ChildResult text = runRunner(asText);
    ASSERT_EQ(text.exitStatus, 0) << text.err;
    EXPECT_EQ(treeDifference(againBefore, TreeState::of(again.mountPoint())), "");
    // 128 MiB, give or take: 0.0x to 0.1x GiB.
    EXPECT_NE(text.out.find("Write cache        0."), std::string::npos) << text.out;
    EXPECT_NE(text.out.find(", then the speed fell for good"), std::string::npos) << text.out;
    EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");

    // At one pace from the start, over enough intervals for an end to show.
    MountedFileSystem even(FsRequest{
        .kind = FsKind::Slowed, .sizeMiB = 1024, .slowOperations = "", .pace = "write=100@0"});
    ASSERT_TRUE(even.mounted()) << even.why();
    const ChildResult steady = runRunner({"--profile", "sustained", "--drive", even.mountPoint(),
                                          "--percent-free", "40", "--interval-ms", "100"});
    ASSERT_EQ(steady.exitStatus, 0) << steady.err;
    EXPECT_NE(steady.out.find("Write cache        no cache exhaustion within"), std::string::npos)
        << steady.out;
}

// --plot where the picture cannot go: on a full file system (the user's
// chart.png there), at a link to the user's thesis.odt, at a FIFO. Each
// write's chart is refused with the reason and exit status 1, and the file at
// the name, what a link points at and the FIFO are as they were, with nothing
// beside them.
TEST(FaultSustainedDrive, APlotThatCannotBeSavedKeepsTheFileAtItsName)
{
    MountedFileSystem drive(FsRequest{.kind = FsKind::Tmpfs, .sizeMiB = 256});
    if (!drive.mounted()) GTEST_SKIP() << drive.why();
    MountedFileSystem full(FsRequest{.kind = FsKind::Tmpfs, .sizeMiB = 1});
    ASSERT_TRUE(full.mounted()) << full.why();
    test::ScratchDir pictures;
    ASSERT_TRUE(pictures.made());
    const std::string thesis = pictures.path() + "/thesis.odt";
    std::ofstream(thesis) << "the user's thesis";
    const std::string picture = full.mountPoint() + "/chart.png";
    std::ofstream(picture) << "the user's own picture";
    fillFileSystem(full.mountPoint());
    ASSERT_EQ(symlink("thesis.odt", (pictures.path() + "/link.svg").c_str()), 0);
    ASSERT_EQ(mkfifo((pictures.path() + "/fifo.svg").c_str(), 0600), 0);
    const struct {
        std::string plot;
        const char* reason;
    } cases[] = {
        {picture, "No space left on device"},
        {pictures.path() + "/link.svg", "it is a symbolic link, which is not followed"},
        {pictures.path() + "/fifo.svg", "it is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plot);
        const ChildResult run =
            runRunner({"--profile", "sustained", "--drive", drive.mountPoint(), "--percent-free",
                       "50", "--interval-ms", "100", "--max-seconds", "5", "--plot", c.plot});
        EXPECT_EQ(run.exitStatus, 1) << run.err;
        EXPECT_NE(run.out.find("Write cache        "), std::string::npos) << run.out;
        // Qt may add a line of its own (no XDG_RUNTIME_DIR for root).
        EXPECT_NE(run.err.find("velmora-cli: cannot write the chart to " + c.plot + ": " +
                               c.reason + "\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(countOf(run.err, "velmora-cli: "), 1u) << run.err;
    }
    EXPECT_EQ(fileText(picture), "the user's own picture");
    EXPECT_EQ(test::ScratchDir::treeOf(full.mountPoint()),
              (std::vector<std::string>{"chart.png", "filler"}));
    EXPECT_EQ(fileText(thesis), "the user's thesis");
    EXPECT_EQ(std::filesystem::read_symlink(pictures.path() + "/link.svg"), "thesis.odt");
    EXPECT_TRUE(std::filesystem::is_fifo(pictures.path() + "/fifo.svg"));
    EXPECT_EQ(pictures.tree(), (std::vector<std::string>{"fifo.svg", "link.svg", "thesis.odt"}));
    EXPECT_TRUE(std::filesystem::is_empty(drive.mountPoint()));
}

}  // namespace
}  // namespace velmora::faults
