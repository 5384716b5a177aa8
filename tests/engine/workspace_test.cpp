// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/classic/bench_workspace.h"
#include "engine/classic/classic_random.h"
#include "engine/platform/paths.h"
#include "engine/run/workspace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "tests/support/fakes.h"
#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

using test::Call;
using test::FaultyFiles;
using test::ManualTick;
using test::ScratchDir;

bool IsDirectory(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class WorkspaceTest : public ::testing::Test {
protected:
    ScratchDir root;
    SystemFiles real;
    FaultyFiles files{real};
    ManualTick tick{0x1F};

    std::string InRoot(const std::string& name) const { return root.Path() + "/" + name; }
};

TEST_F(WorkspaceTest, BufferHoldsTheGeneratorsLowBytesInEveryRun)
{
    BenchWorkspace first(files, tick);
    BenchWorkspace second(files, tick);
    ASSERT_TRUE(first.HasBuffer());
    const unsigned char start[] = {41, 35, 190, 132, 225};
    EXPECT_EQ(std::memcmp(first.Buffer(), start, sizeof start), 0);
    EXPECT_EQ(std::memcmp(first.Buffer(), second.Buffer(), kBufferBytes), 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first.Buffer()) % 4096, 0u);

    ClassicRandom generator;
    for (uint32_t i = 0; i + 1 < kBufferBytes; ++i) generator.Next();
    EXPECT_EQ(first.Buffer()[kBufferBytes - 1], static_cast<unsigned char>(generator.Next()));
}

TEST_F(WorkspaceTest, BufferThatCannotBeAllocatedIsReported)
{
    files.fault = [](Call call, const std::string&, int) { return call == Call::Allocate ? ENOMEM : 0; };
    BenchWorkspace ws(files, tick);
    EXPECT_FALSE(ws.HasBuffer());
    EXPECT_EQ(ws.BufferError().code(), ENOMEM);
}

TEST(JoinPathTest, PutsExactlyOneSlashBetween)
{
    struct Case {
        const char* directory;
        const char* expected;
    };
    const Case cases[] = {
        {"/", "/TRUSKEL.0000001F"},
        {"/home/ann", "/home/ann/TRUSKEL.0000001F"},
        {"/media/ann/USB/", "/media/ann/USB/TRUSKEL.0000001F"},
    };
    for (const Case& c : cases) EXPECT_EQ(JoinPath(c.directory, "TRUSKEL.0000001F"), c.expected);
}

TEST_F(WorkspaceTest, MakesNamedDirectoryAndEmptyWorkFileAndRemovesThem)
{
    BenchWorkspace ws(files, tick);
    ASSERT_TRUE(ws.MakeWorkDirectory(root.Path()).ok());
    EXPECT_EQ(ws.WorkDirectoryPath(), InRoot("TRUSKEL.0000001F"));
    struct stat st {};
    ASSERT_EQ(::stat(ws.WorkDirectoryPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    tick.currentMs = 0xABCDEF;
    ASSERT_TRUE(ws.MakeWorkFileName().ok());
    EXPECT_EQ(ws.WorkFilePath(), InRoot("TRUSKEL.0000001F/VELMORA.00ABCDEF"));
    EXPECT_EQ(root.Tree().size(), 1u) << "choosing the name makes no file";

    EXPECT_EQ(ws.CreateWorkFile().code(), 0);
    ASSERT_EQ(::stat(ws.WorkFilePath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_size, 0);

    EXPECT_EQ(ws.DeleteWorkFile().code(), 0);
    EXPECT_EQ(ws.RemoveWorkDirectory().code(), 0);
    EXPECT_TRUE(root.Tree().empty());
}

TEST_F(WorkspaceTest, TakenNameMakesItReadTheTickAgainAndLeavesTheOtherAlone)
{
    struct Case {
        const char* name;
        void (*occupy)(const std::string& path);
    };
    const Case cases[] = {
        {"a directory", [](const std::string& p) { ::mkdir(p.c_str(), 0755); }},
        {"a file", [](const std::string& p) { std::ofstream(p) << "mine"; }},
        {"a dangling link", [](const std::string& p) { ::symlink("/nonexistent", p.c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir drive;
        const std::string taken = drive.Path() + "/TRUSKEL.0000001F";
        c.occupy(taken);
        const auto before = drive.Tree();
        ManualTick moving{0x1F};
        moving.onRead = [](ManualTick& t) { if (t.reads > 1) t.currentMs = 0x20; };

        BenchWorkspace ws(files, moving);
        ASSERT_TRUE(ws.MakeWorkDirectory(drive.Path()).ok());
        EXPECT_EQ(ws.WorkDirectoryPath(), drive.Path() + "/TRUSKEL.00000020");
        EXPECT_EQ(moving.reads, 2);
        EXPECT_TRUE(IsDirectory(ws.WorkDirectoryPath()));
        EXPECT_TRUE(ws.RemoveWorkDirectory().ok());
        EXPECT_EQ(drive.Tree(), before);
    }
}

TEST_F(WorkspaceTest, FrozenTickOnTakenNameGivesUpInsteadOfLooping)
{
    ASSERT_EQ(::mkdir(InRoot("TRUSKEL.0000001F").c_str(), 0755), 0);
    BenchWorkspace ws(files, tick);
    EXPECT_EQ(ws.MakeWorkDirectory(root.Path()).code(), EEXIST);
    EXPECT_FALSE(ws.MakeWorkFileName().ok());
    EXPECT_TRUE(ws.WorkFilePath().empty());

    EXPECT_TRUE(ws.RemoveWorkDirectory().ok());
    EXPECT_TRUE(IsDirectory(InRoot("TRUSKEL.0000001F"))) << "someone else's directory was removed";
}

TEST_F(WorkspaceTest, FrozenTickOnTakenFileNameGivesUp)
{
    BenchWorkspace ws(files, tick);
    ASSERT_TRUE(ws.MakeWorkDirectory(root.Path()).ok());
    std::ofstream(ws.WorkDirectoryPath() + "/VELMORA.0000001F") << "taken";
    EXPECT_EQ(ws.MakeWorkFileName().code(), EEXIST);
    EXPECT_TRUE(ws.WorkFilePath().empty());
}

TEST_F(WorkspaceTest, WorkFileNameNeedsTheDirectoryPath)
{
    BenchWorkspace ws(files, tick);
    EXPECT_FALSE(ws.MakeWorkFileName().ok());
    EXPECT_TRUE(ws.WorkFilePath().empty());
    EXPECT_EQ(tick.reads, 0);
}

TEST_F(WorkspaceTest, DirectoryThatCannotBeMadeIsReportedWithItsError)
{
    BenchWorkspace ws(files, tick);
    const std::string missingRoot = InRoot("no-such-drive");
    EXPECT_EQ(ws.MakeWorkDirectory(missingRoot).code(), ENOENT);
    EXPECT_EQ(ws.WorkDirectoryPath(), missingRoot + "/TRUSKEL.0000001F");
    EXPECT_TRUE(ws.RemoveWorkDirectory().ok());
    EXPECT_TRUE(root.Tree().empty());
}

TEST_F(WorkspaceTest, DirectoryMadeByAnotherBetweenCheckAndCreateIsNotRemoved)
{
    const std::string name = InRoot("TRUSKEL.0000001F");
    files.fault = [&](Call call, const std::string& path, int) {
        if (call != Call::CreateDirectory) return 0;
        ::mkdir(path.c_str(), 0755);  // the other program wins the race
        return EEXIST;
    };
    BenchWorkspace ws(files, tick);
    EXPECT_EQ(ws.MakeWorkDirectory(root.Path()).code(), EEXIST);
    EXPECT_TRUE(ws.RemoveWorkDirectory().ok());
    EXPECT_TRUE(IsDirectory(name));
    EXPECT_EQ(files.calls[Call::RemoveDirectory], 0);
}

// Copy-on-write that cannot be switched off does not stop the run; the
// workspace keeps the reason. ext4 has no such switch, which is no error.
TEST_F(WorkspaceTest, CopyOnWriteLeftOnKeepsItsReason)
{
    const struct {
        const char* name;
        int error;
    } cases[] = {{"file system without the flag", 0}, {"refused", EPERM}, {"read-only", EROFS}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        files.fault = [&](Call call, const std::string&, int) {
            return call == Call::SetCopyOnWriteOff ? c.error : 0;
        };
        BenchWorkspace ws(files, tick);
        ASSERT_TRUE(ws.MakeWorkDirectory(root.Path()).ok());
        EXPECT_TRUE(IsDirectory(ws.WorkDirectoryPath()));
        EXPECT_EQ(ws.CopyOnWriteError().code(), c.error);
        EXPECT_TRUE(ws.RemoveWorkDirectory().ok());
    }
    EXPECT_EQ(files.calls[Call::SetCopyOnWriteOff], 3);
}

TEST_F(WorkspaceTest, WorkFileThatCannotBeCreatedLeavesItsError)
{
    BenchWorkspace ws(files, tick);
    ASSERT_TRUE(ws.MakeWorkDirectory(root.Path()).ok());
    ASSERT_TRUE(ws.MakeWorkFileName().ok());
    std::ofstream(ws.WorkFilePath()) << "raced";
    EXPECT_EQ(ws.CreateWorkFile().code(), EEXIST);
    std::ifstream in(ws.WorkFilePath());
    std::string text;
    in >> text;
    EXPECT_EQ(text, "raced");
}

TEST_F(WorkspaceTest, DirectoryThatStillHoldsFilesStaysAndReportsIt)
{
    BenchWorkspace ws(files, tick);
    ASSERT_TRUE(ws.MakeWorkDirectory(root.Path()).ok());
    ASSERT_TRUE(ws.MakeWorkFileName().ok());
    ASSERT_TRUE(ws.CreateWorkFile().ok());
    EXPECT_EQ(ws.RemoveWorkDirectory().code(), ENOTEMPTY);
    EXPECT_TRUE(IsDirectory(ws.WorkDirectoryPath()));
}

}  // namespace
}  // namespace velmora
