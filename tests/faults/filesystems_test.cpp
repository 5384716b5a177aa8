// The runner on real file systems the test mounts itself: read-only, full,
// and the kinds a user meets, some of which refuse unbuffered I/O.

#include <sys/statvfs.h>

#include <gtest/gtest.h>

#include <sstream>

#include "engine/drive_tests.h"
#include "mounted_fs.h"
#include "runner.h"
#include "tree_state.h"

namespace velmora::faults {
namespace {

#define SKIP_UNLESS_MOUNTED(fs) \
    if (!(fs).Mounted()) GTEST_SKIP() << (fs).Name() << " not mounted: " << (fs).Why()

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(FaultFileSystems, ReadOnlyFileSystemNamesTheDriveChangesNoScoreAndExitsOne)
{
    MountedFileSystem fs({FsKind::Ext4, 16, true});
    SKIP_UNLESS_MOUNTED(fs);
    const TreeState before = TreeState::Of(fs.MountPoint());
    const std::string message = "velmora-cli: Cannot create the work directory in " +
                                fs.MountPoint() + ": Read-only file system\n";

    const ChildResult text = RunRunner({"--drive", fs.MountPoint(), "--size", "1"});
    EXPECT_EQ(text.exitStatus, 1);
    EXPECT_EQ(text.out, "") << "no report: no score changed";
    EXPECT_EQ(text.err, message);

    const ChildResult json = RunRunner({"--drive", fs.MountPoint(), "--size", "1", "--json"});
    EXPECT_EQ(json.exitStatus, 1);
    EXPECT_EQ(json.err, message);
    std::string error;
    const auto value = RunnerJson(json, &error);
    ASSERT_TRUE(value) << error << "\n" << json.out;
    EXPECT_FALSE((*value)["tested"].Bool());
    for (const auto& [name, score] : (*value)["scores"].Object())
        EXPECT_EQ(score.Number(), 0) << name;
    ASSERT_EQ((*value)["failures"].Array().size(), 1u);
    EXPECT_EQ((*value)["failures"].Array()[0]["path"].String(), fs.MountPoint());
    EXPECT_EQ((*value)["failures"].Array()[0]["reason"].String(), "Read-only file system");

    EXPECT_EQ(TreeDifference(before, TreeState::Of(fs.MountPoint())), "");
}

// 100 MB on a 16 MiB file system: the write test fills it, the variable copy
// test cannot even write its first 20 MB file.
TEST(FaultFileSystems, FullDriveIsNamedFiguresCountWhatWasWrittenAndAllIsRemoved)
{
    MountedFileSystem fs({FsKind::Ext4, 16, false});
    SKIP_UNLESS_MOUNTED(fs);
    const TreeState treeBefore = TreeState::Of(fs.MountPoint());
    const FreeCounts freeBefore = FreeCountsOf(fs.MountPoint());
    struct statvfs info {};
    ASSERT_EQ(statvfs(fs.MountPoint().c_str(), &info), 0);
    const double capacityBytes = double(info.f_bavail) * double(info.f_frsize);

    const ChildResult run = RunRunner({"--drive", fs.MountPoint(), "--size", "100", "--tests",
                                       "disk,variable", "--copy-size", "20", "--json"});
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    std::string error;
    const auto json = RunnerJson(run, &error);
    ASSERT_TRUE(json) << error << "\n" << run.out;

    const test::JsonValue* write = TestEntry(*json, "write");
    ASSERT_NE(write, nullptr) << run.out;
    const double writtenBytes = (*write)["bytes"].Number();
    EXPECT_GT(writtenBytes, 0);
    EXPECT_LE(writtenBytes, capacityBytes);
    EXPECT_EQ((*json)["scores"]["write"].Number(),
              double(KbPerSec(uint64_t(writtenBytes), int32_t((*write)["elapsedMs"].Number()))))
        << "the write figure is the bytes written over the time taken";
    for (const char* name : {"read", "rread"}) {
        const test::JsonValue* test = TestEntry(*json, name);
        ASSERT_NE(test, nullptr) << name;
        const double perPassBytes = (*test)["bytes"].Number() / (*test)["passes"].Number();
        EXPECT_LE(perPassBytes, capacityBytes) << name << " read no more than the file held";
    }

    // Every test that met the full drive says so in its own words.
    std::vector<std::string> failed;
    for (const auto& failure : (*json)["failures"].Array()) {
        failed.push_back(failure["test"].String());
        EXPECT_EQ(failure["reason"].String(), "No space left on device")
            << failure["message"].String();
        EXPECT_TRUE(Contains(run.err, "velmora-cli: " + failure["message"].String()));
    }
    EXPECT_NE(std::find(failed.begin(), failed.end(), "Write"), failed.end()) << run.err;
    EXPECT_NE(std::find(failed.begin(), failed.end(), "Variable"), failed.end()) << run.err;
    EXPECT_TRUE(Contains(run.err, "velmora-cli: Write: cannot write " + fs.MountPoint() +
                                      "/TRUSKEL."))
        << run.err;
    EXPECT_EQ((*json)["pairs"]["variable"]["opsPerMin"].Number(), 0);

    EXPECT_EQ(TreeDifference(treeBefore, TreeState::Of(fs.MountPoint())), "");
    EXPECT_EQ(FreeCountsOf(fs.MountPoint()), freeBefore) << "the file system is as empty as before";
}

struct KindCase {
    FsKind kind;
    uint32_t sizeMiB;
    const char* name;
};

void PrintTo(const KindCase& c, std::ostream* out)
{
    *out << c.name;
}

// An image on a loop device that does not use direct I/O: the page cache
// under the loop device serves the data, and every result says so, in the
// runner's lines and its JSON, which also names the loop device and its file.
// On a direct-I/O loop device the same run is bypassed.
TEST(FaultFileSystems, LoopDeviceWithoutDirectIoMarksEveryResultNotBypassed)
{
    for (const bool directLoop : {false, true}) {
        SCOPED_TRACE(directLoop ? "direct-I/O loop" : "plain loop");
        MountedFileSystem fs({FsKind::Ext4, 16, false, directLoop});
        SKIP_UNLESS_MOUNTED(fs);
        const TreeState before = TreeState::Of(fs.MountPoint());

        const ChildResult run = RunRunner({"--drive", fs.MountPoint(), "--size", "1", "--tests",
                                           "read,rread", "--json"});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        std::string error;
        const auto value = RunnerJson(run, &error);
        ASSERT_TRUE(value) << error << "\n" << run.out;
        const test::JsonValue& chain = (*value)["storage"]["chain"];
        ASSERT_FALSE(chain.Array().empty()) << run.out;
        EXPECT_EQ(chain.Array().at(0)["kind"].String(), "loop") << run.out;
        EXPECT_EQ(chain.Array().at(0)["loopDirectIo"].Bool(), directLoop) << run.out;
        const std::string backing = chain.Array().at(0)["loopBackingFile"].String();
        for (const char* token : {"read", "rread"}) {
            const test::JsonValue* entry = TestEntry(*value, token);
            ASSERT_NE(entry, nullptr) << token;
            const test::JsonValue& cache = (*entry)["cache"];
            EXPECT_EQ(cache["verdict"].String(), directLoop ? "bypassed" : "not bypassed") << token;
            if (!directLoop) {
                EXPECT_EQ(cache["reason"].String(),
                          "loop device over " + backing +
                              " without direct I/O: the page cache under it serves the data")
                    << token;
            }
        }
        EXPECT_EQ(TreeDifference(before, TreeState::Of(fs.MountPoint())), "");
    }
}

class FaultFileSystemKinds : public ::testing::TestWithParam<KindCase> {};

// The drive tests and one copy test on each kind of file system: the run
// works, every result is marked "cache not bypassed" where the file system
// refused unbuffered I/O or keeps its files in memory, "cache unverified" on
// FUSE (fusefat, where the kernel has no vfat), none on the images on their
// direct-I/O loop devices, and nothing is left.
TEST_P(FaultFileSystemKinds, RunWorksAndMarksResultsWhereTheCacheIsNotBypassed)
{
    MountedFileSystem fs({GetParam().kind, GetParam().sizeMiB, false});
    SKIP_UNLESS_MOUNTED(fs);
    const bool refused = RefusesUnbufferedIo(fs.MountPoint());
    const bool memory = GetParam().kind == FsKind::Tmpfs || GetParam().kind == FsKind::Ramfs;
    const bool fuse = fs.Name() == "vfat (fusefat)";
    const std::string mark =
        refused  ? " (cache not bypassed: the file system refused unbuffered I/O)"
        : memory ? " (cache not bypassed: " + std::string(GetParam().name) + " keeps its files in memory)"
        : fuse   ? " (cache unverified: FUSE file system (fusefat): it may cache behind the kernel)"
                 : "";
    const std::string verdict = mark.empty() ? "bypassed" : fuse ? "unverified" : "not bypassed";
    const TreeState before = TreeState::Of(fs.MountPoint());
    // fusefat cannot grow a file by truncation, which the random write test
    // does first; that failure is shown, so the test is left out there.
    const std::string tests = fs.Name() == "vfat (fusefat)" ? "write,read,rread,2k" : "disk,2k";

    const ChildResult run =
        RunRunner({"--drive", fs.MountPoint(), "--size", "1", "--tests", tests});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(Lines(run.out).size(), 13u) << run.out;
    const std::vector<std::string> results = Lines(run.err);
    EXPECT_EQ(results.size(), tests == "disk,2k" ? 5u : 4u) << run.err;
    for (const std::string& line : results) {
        if (!mark.empty()) {
            EXPECT_TRUE(Contains(line, mark)) << line;
        }
        EXPECT_EQ(Contains(line, " (cache "), !mark.empty()) << line;
        EXPECT_FALSE(Contains(line, " 0 KB/s")) << line;
    }

    // The JSON carries the same mark.
    const ChildResult json =
        RunRunner({"--drive", fs.MountPoint(), "--size", "1", "--tests", "write", "--json"});
    EXPECT_EQ(json.exitStatus, 0) << json.err;
    std::string error;
    const auto value = RunnerJson(json, &error);
    ASSERT_TRUE(value) << error << "\n" << json.out;
    const test::JsonValue* write = TestEntry(*value, "write");
    ASSERT_NE(write, nullptr) << json.out;
    EXPECT_EQ((*write)["cacheBypassed"].Bool(), !refused);
    EXPECT_EQ((*write)["cache"]["verdict"].String(), verdict);
    EXPECT_EQ(TreeDifference(before, TreeState::Of(fs.MountPoint())), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, FaultFileSystemKinds,
                         ::testing::Values(KindCase{FsKind::Ext4, 16, "ext4"},
                                           KindCase{FsKind::Vfat, 32, "vfat"},
                                           KindCase{FsKind::Tmpfs, 64, "tmpfs"},
                                           KindCase{FsKind::Ramfs, 0, "ramfs"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::faults
