// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The runner as a user who may not write the mount point of a drive: the
// drive's root path falls back to that user's home directory on it, and a run
// named at the mount point itself says "Permission denied".

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "mounted_fs.h"
#include "runner.h"
#include "tests/support/scratch_dir.h"
#include "tree_state.h"

namespace velmora::faults {
namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The runner as `nobody`, HOME set, from a copy the user can reach whatever
// the build tree's modes are.
class AsNobody {
public:
    AsNobody(const std::string& scratch, const std::string& home) : m_home(home)
    {
        const passwd* user = getpwnam("nobody");
        if (!user) return;
        m_uid = user->pw_uid;
        m_gid = user->pw_gid;
        m_program = scratch + "/velmora-cli";
        std::error_code error;
        std::filesystem::copy_file(runnerPath(), m_program, error);
        m_ready =
            !error && chmod(m_program.c_str(), 0755) == 0 && chmod(scratch.c_str(), 0755) == 0;
    }
    bool ready() const { return m_ready; }
    uid_t uid() const { return m_uid; }
    gid_t gid() const { return m_gid; }

    ChildResult run(const std::vector<std::string>& args) const
    {
        ChildOptions options;
        options.argv.push_back(m_program);
        options.argv.insert(options.argv.end(), args.begin(), args.end());
        options.extraEnv = {"HOME=" + m_home, "VELMORA_NO_HISTORY=1"};
        options.workingDirectory = "/";
        options.uid = m_uid;
        options.gid = m_gid;
        ChildProcess child(options);
        return child.wait(120);
    }

private:
    std::string m_home;
    std::string m_program;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    bool m_ready = false;
};

TEST(FaultPermissions, UnwritableMountPointFallsBackToTheHomeDirectoryOrSaysPermissionDenied)
{
    MountedFileSystem fs({FsKind::Ext4, kRoomyMiB, false});
    if (!fs.mounted()) GTEST_SKIP() << fs.name() << " not mounted: " << fs.why();
    const std::string home = fs.mountPoint() + "/home";
    AsNobody nobody(fs.scratch(), home);
    ASSERT_TRUE(nobody.ready()) << "no user nobody, or the runner cannot be copied for it";
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    ASSERT_EQ(chown(home.c_str(), nobody.uid(), nobody.gid()), 0);
    ASSERT_EQ(chmod(fs.mountPoint().c_str(), 0755), 0);
    const TreeState before = TreeState::of(home);

    // The drive list offers the home directory for this file system, as the default.
    const ChildResult list = nobody.run({"--list-drives"});
    ASSERT_EQ(list.exitStatus, 0) << list.err;
    bool listed = false;
    for (const std::string& line : linesOf(list.out)) {
        EXPECT_NE(line.find(fs.mountPoint() + " ("), 2u) << "the bare mount point: " << line;
        listed = listed || line.rfind("* " + home + " (", 0) == 0;
    }
    EXPECT_TRUE(listed) << list.out;

    // So the run with the default drive works there and leaves nothing.
    const ChildResult run = nobody.run({"--size", "1", "--tests", "write,read"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> report = linesOf(run.out);
    ASSERT_GE(report.size(), 2u) << run.out;
    EXPECT_EQ(report[1], "Drive " + home);

    // Named at the mount point, the run explains why it cannot test.
    const ChildResult refused = nobody.run({"--drive", fs.mountPoint(), "--size", "1"});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "velmora-cli: Cannot create the work directory in " + fs.mountPoint() +
                               ": Permission denied\n");

    EXPECT_EQ(treeDifference(before, TreeState::of(home)), "");
    EXPECT_EQ(namesStartingWith(fs.mountPoint(), ""),
              (std::vector<std::string>{"home", "lost+found"}));
}

// A drive the user may enter but not list: --remove-leftovers cannot look for
// what earlier runs left there, and says so with the reason instead of
// "nothing left".
TEST(FaultPermissions, LeftoversInADirectoryThatCannotBeListedAreNotClaimedAbsent)
{
    if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root (CI runs as root)";
    test::ScratchDir scratch;
    ASSERT_TRUE(scratch.made());
    const std::string drive = scratch.path() + "/unlisted";
    ASSERT_EQ(mkdir(drive.c_str(), 0711), 0);
    ASSERT_EQ(chmod(drive.c_str(), 0711), 0);
    AsNobody nobody(scratch.path(), scratch.path());
    ASSERT_TRUE(nobody.ready()) << "no user nobody, or the runner cannot be copied for it";

    const ChildResult text = nobody.run({"--remove-leftovers", "--drive", drive});
    EXPECT_EQ(text.exitStatus, 1) << text.err;
    EXPECT_EQ(text.out, "");
    EXPECT_EQ(text.err,
              "velmora-cli: cannot look for leftovers in " + drive + ": Permission denied\n");

    const ChildResult json = nobody.run({"--remove-leftovers", "--drive", drive, "--json"});
    EXPECT_EQ(json.exitStatus, 1) << json.err;
    std::string error;
    const auto object = runnerJson(json, &error);
    ASSERT_TRUE(object) << error << json.out;
    ASSERT_EQ(object->at("failures").size(), 1u) << json.out;
    EXPECT_EQ(object->at("failures")[0].at("reason"), "Permission denied") << json.out;
}

}  // namespace
}  // namespace velmora::faults
