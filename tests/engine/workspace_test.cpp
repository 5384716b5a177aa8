// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/run/workspace.h"
#include "engine/classic/bench_workspace.h"
#include "engine/classic/classic_random.h"
#include "engine/platform/paths.h"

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

// Exercises BenchWorkspace on real scratch directories, through a file layer that can inject
// errors and a tick the tests set by hand. The names of the work directory and the work file end
// in the tick as eight hex digits, so a test can predict a path, occupy it beforehand and see what
// follows. The calls build on each other: make the directory, choose the file name, create the
// file, delete it, remove the directory. The failure tests check that errors come back as errno
// codes and that cleanup leaves alone a directory the workspace did not make.
bool isDirectory(const std::string& path)
{
    struct stat st {};
    // lstat does not follow links, so a symbolic link to a directory does not count as one.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class WorkspaceTest : public ::testing::Test {
protected:
    ScratchDir m_root;
    SystemFiles m_real;
    // Has to stay below m_real, as members are initialised in declaration order and this one is
    // built on it.
    FaultyFiles m_files{m_real};
    // Stands still at 0x1F unless a test moves it, hence the suffix 0000001F in the expected
    // names.
    ManualTick m_tick{0x1F};

    std::string inRoot(const std::string& name) const { return m_root.path() + "/" + name; }
};

TEST_F(WorkspaceTest, BufferHoldsTheGeneratorsLowBytesInEveryRun)
{
    BenchWorkspace first(m_files, m_tick);
    BenchWorkspace second(m_files, m_tick);
    ASSERT_TRUE(first.hasBuffer());
    // Literal bytes, because the comparison with ClassicRandom below would still pass if the
    // generator itself changed.
    const unsigned char start[] = {41, 35, 190, 132, 225};
    EXPECT_EQ(std::memcmp(first.buffer(), start, sizeof start), 0);
    EXPECT_EQ(std::memcmp(first.buffer(), second.buffer(), kBufferBytes), 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first.buffer()) % 4096, 0u);

    ClassicRandom generator;
    // Draws and drops one value for each byte but the last, so the next draw belongs to the final
    // index: for 4 bytes it would drop 3 and compare the fourth with index 3.
    for (uint32_t i = 0; i + 1 < kBufferBytes; ++i) generator.next();
    EXPECT_EQ(first.buffer()[kBufferBytes - 1], static_cast<unsigned char>(generator.next()));
}

TEST_F(WorkspaceTest, BufferThatCannotBeAllocatedIsReported)
{
    // The hook returns the errno a call is to fail with; 0 lets the call go ahead.
    m_files.fault = [](Call call, const std::string&, int) {
        return call == Call::Allocate ? ENOMEM : 0;
    };
    BenchWorkspace ws(m_files, m_tick);
    EXPECT_FALSE(ws.hasBuffer());
    EXPECT_EQ(ws.bufferError().code(), ENOMEM);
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
    for (const Case& c : cases) EXPECT_EQ(joinPath(c.directory, "TRUSKEL.0000001F"), c.expected);
}

TEST_F(WorkspaceTest, MakesNamedDirectoryAndEmptyWorkFileAndRemovesThem)
{
    BenchWorkspace ws(m_files, m_tick);
    ASSERT_TRUE(ws.makeWorkDirectory(m_root.path()).ok());
    EXPECT_EQ(ws.workDirectoryPath(), inRoot("TRUSKEL.0000001F"));
    struct stat st {};
    ASSERT_EQ(::stat(ws.workDirectoryPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask strips the file type bits; what remains must give access to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Moving the tick shows that the file name takes its own reading instead of reusing the
    // directory's; six hex digits are padded to 00ABCDEF.
    m_tick.currentMs = 0xABCDEF;
    ASSERT_TRUE(ws.makeWorkFileName().ok());
    EXPECT_EQ(ws.workFilePath(), inRoot("TRUSKEL.0000001F/VELMORA.00ABCDEF"));
    EXPECT_EQ(m_root.tree().size(), 1u) << "choosing the name makes no file";

    EXPECT_EQ(ws.createWorkFile().code(), 0);
    ASSERT_EQ(::stat(ws.workFilePath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_size, 0);

    EXPECT_EQ(ws.deleteWorkFile().code(), 0);
    EXPECT_EQ(ws.removeWorkDirectory().code(), 0);
    EXPECT_TRUE(m_root.tree().empty());
}

TEST_F(WorkspaceTest, TakenNameMakesItReadTheTickAgainAndLeavesTheOtherAlone)
{
    struct Case {
        const char* name;
        bool (*occupy)(const std::string& path);
    };
    // The dangling link is the subtle case: a check that follows links would report the name as
    // free.
    const Case cases[] = {
        {"a directory", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; }},
        {"a file",
         [](const std::string& p) { return static_cast<bool>(std::ofstream(p) << "mine"); }},
        {"a dangling link",
         [](const std::string& p) { return ::symlink("/nonexistent", p.c_str()) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir drive;
        const std::string taken = drive.path() + "/TRUSKEL.0000001F";
        ASSERT_TRUE(c.occupy(taken));
        const auto before = drive.tree();
        ManualTick moving{0x1F};
        // The first read still yields 0x1F, which is taken; the second yields 0x20, which is free.
        // Exactly two reads are therefore expected below.
        moving.onRead = [](ManualTick& t) {
            if (t.reads > 1) t.currentMs = 0x20;
        };

        BenchWorkspace ws(m_files, moving);
        ASSERT_TRUE(ws.makeWorkDirectory(drive.path()).ok());
        EXPECT_EQ(ws.workDirectoryPath(), drive.path() + "/TRUSKEL.00000020");
        EXPECT_EQ(moving.reads, 2);
        EXPECT_TRUE(isDirectory(ws.workDirectoryPath()));
        EXPECT_TRUE(ws.removeWorkDirectory().ok());
        EXPECT_EQ(drive.tree(), before);
    }
}

// With a tick that never moves, every retry would produce the same taken name, so the search has
// to end with EEXIST.
TEST_F(WorkspaceTest, FrozenTickOnTakenNameGivesUpInsteadOfLooping)
{
    ASSERT_EQ(::mkdir(inRoot("TRUSKEL.0000001F").c_str(), 0755), 0);
    BenchWorkspace ws(m_files, m_tick);
    EXPECT_EQ(ws.makeWorkDirectory(m_root.path()).code(), EEXIST);
    EXPECT_FALSE(ws.makeWorkFileName().ok());
    EXPECT_TRUE(ws.workFilePath().empty());

    // Having made no directory, the workspace has nothing to remove, and that counts as success.
    EXPECT_TRUE(ws.removeWorkDirectory().ok());
    EXPECT_TRUE(isDirectory(inRoot("TRUSKEL.0000001F"))) << "someone else's directory was removed";
}

TEST_F(WorkspaceTest, FrozenTickOnTakenFileNameGivesUp)
{
    BenchWorkspace ws(m_files, m_tick);
    ASSERT_TRUE(ws.makeWorkDirectory(m_root.path()).ok());
    // The tick has not moved since the directory was made, so the file name will carry the same
    // suffix and meet this file.
    std::ofstream(ws.workDirectoryPath() + "/VELMORA.0000001F") << "taken";
    EXPECT_EQ(ws.makeWorkFileName().code(), EEXIST);
    EXPECT_TRUE(ws.workFilePath().empty());
}

TEST_F(WorkspaceTest, WorkFileNameNeedsTheDirectoryPath)
{
    BenchWorkspace ws(m_files, m_tick);
    EXPECT_FALSE(ws.makeWorkFileName().ok());
    EXPECT_TRUE(ws.workFilePath().empty());
    // The missing directory is noticed before the tick is read at all.
    EXPECT_EQ(m_tick.reads, 0);
}

TEST_F(WorkspaceTest, DirectoryThatCannotBeMadeIsReportedWithItsError)
{
    BenchWorkspace ws(m_files, m_tick);
    const std::string missingRoot = inRoot("no-such-drive");
    EXPECT_EQ(ws.makeWorkDirectory(missingRoot).code(), ENOENT);
    // The attempted path stays available after the failure.
    EXPECT_EQ(ws.workDirectoryPath(), missingRoot + "/TRUSKEL.0000001F");
    EXPECT_TRUE(ws.removeWorkDirectory().ok());
    EXPECT_TRUE(m_root.tree().empty());
}

TEST_F(WorkspaceTest, DirectoryMadeByAnotherBetweenCheckAndCreateIsNotRemoved)
{
    const std::string name = inRoot("TRUSKEL.0000001F");
    // The directory appears only inside the create call, so the earlier check for a taken name has
    // already passed.
    m_files.fault = [&](Call call, const std::string& path, int) {
        if (call != Call::CreateDirectory) return 0;
        ::mkdir(path.c_str(), 0755);  // the other program wins the race
        return EEXIST;
    };
    BenchWorkspace ws(m_files, m_tick);
    EXPECT_EQ(ws.makeWorkDirectory(m_root.path()).code(), EEXIST);
    EXPECT_TRUE(ws.removeWorkDirectory().ok());
    EXPECT_TRUE(isDirectory(name));
    // The other program's directory is empty, so a removal attempt would succeed and delete it;
    // none may be made.
    EXPECT_EQ(m_files.calls[Call::RemoveDirectory], 0);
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
        m_files.fault = [&](Call call, const std::string&, int) {
            return call == Call::SetCopyOnWriteOff ? c.error : 0;
        };
        BenchWorkspace ws(m_files, m_tick);
        ASSERT_TRUE(ws.makeWorkDirectory(m_root.path()).ok());
        EXPECT_TRUE(isDirectory(ws.workDirectoryPath()));
        EXPECT_EQ(ws.copyOnWriteError().code(), c.error);
        EXPECT_TRUE(ws.removeWorkDirectory().ok());
    }
    // m_files outlives the loop's workspaces, so its count adds up to one attempt for each of the
    // three cases.
    EXPECT_EQ(m_files.calls[Call::SetCopyOnWriteOff], 3);
}

TEST_F(WorkspaceTest, WorkFileThatCannotBeCreatedLeavesItsError)
{
    BenchWorkspace ws(m_files, m_tick);
    ASSERT_TRUE(ws.makeWorkDirectory(m_root.path()).ok());
    ASSERT_TRUE(ws.makeWorkFileName().ok());
    // The file appears after its name was chosen, so creation must refuse an existing file rather
    // than open or truncate it; the text read back below proves it was untouched.
    std::ofstream(ws.workFilePath()) << "raced";
    EXPECT_EQ(ws.createWorkFile().code(), EEXIST);
    std::ifstream in(ws.workFilePath());
    std::string text;
    in >> text;
    EXPECT_EQ(text, "raced");
}

TEST_F(WorkspaceTest, DirectoryThatStillHoldsFilesStaysAndReportsIt)
{
    BenchWorkspace ws(m_files, m_tick);
    ASSERT_TRUE(ws.makeWorkDirectory(m_root.path()).ok());
    ASSERT_TRUE(ws.makeWorkFileName().ok());
    ASSERT_TRUE(ws.createWorkFile().ok());
    // Removal is not recursive: the work file has to be deleted first, or the directory stays.
    EXPECT_EQ(ws.removeWorkDirectory().code(), ENOTEMPTY);
    EXPECT_TRUE(isDirectory(ws.workDirectoryPath()));
}

}  // namespace
}  // namespace velmora
