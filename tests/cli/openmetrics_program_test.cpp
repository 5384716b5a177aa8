// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The runner's --openmetrics on this machine's file system: a run's figures
// in the file, a new file or one saved over; a name that is a link, a
// directory or in no directory is refused with the reason, the run's output
// and status kept, and nothing left beside it. Full and read-only file
// systems: the fault suite's metrics_file_test.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli_dirs.h"
#include "program_run.h"

namespace velmora {
namespace {

using test::CliTempDir;
using test::ProgramResult;
using test::runProgram;

// Each run here is the built program started as a child process, judged by its exit status, its
// two output streams and what it leaves on disk. The fixture makes one temporary directory to
// measure and a second for the metrics, so a listing of the second shows just what saving the file
// left there. readRun points a short read test at both, and bytesOf then reads the file back
// unaltered, which lets the tests check its first and last bytes. The usage errors need neither
// directory.
std::string bytesOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class OpenMetricsProgram : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_drive.made() && m_dir.made()); }
    ProgramResult readRun(const std::string& metrics, const std::vector<std::string>& more = {})
    {
        std::vector<std::string> args{"--drive", m_drive.path(), "--size",        "10",
                                      "--tests", "read",         "--openmetrics", metrics};
        args.insert(args.end(), more.begin(), more.end());
        return runProgram(args);
    }

    CliTempDir m_drive;
    CliTempDir m_dir;
};

TEST_F(OpenMetricsProgram, ARunWritesItsFiguresOverTheFileBefore)
{
    const std::string file = m_dir.path() + "/velmora.prom";
    // The old content is over 8192 bytes, so a save that wrote over the start without shortening
    // the file would leave x's at the end and fail the EOF check below. The temporary stream
    // closes at the end of this statement, before the child starts.
    std::ofstream(file) << "an older and much longer file than the run's metrics will be, "
                        << std::string(8192, 'x');
    // The mode is set with chmod because the umask would filter a mode given at creation. 0640
    // also differs from the usual 0644, so a replacement file that lost the old mode would show.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const ProgramResult run = readRun(file);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("Drive Size 10MB"), std::string::npos) << run.out;
    const std::string text = bytesOf(file);
    // rfind from position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(text.rfind("# HELP velmora_run_success ", 0), 0u) << text;
    EXPECT_NE(text.find("velmora_run_success{drive=\"" + m_drive.path() +
                        "\",kind=\"classic\"} 1\n"),
              std::string::npos)
        << text;
    // The search stops after the test label because the measured value differs from run to run.
    EXPECT_NE(text.find("velmora_throughput_bytes_per_second{drive=\"" + m_drive.path() +
                        "\",kind=\"classic\",test=\"read\","),
              std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("\n# EOF\n")) << text;
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // The whole listing is compared, so a temporary file left beside the metrics would fail as an
    // extra entry.
    EXPECT_EQ(m_dir.tree(), std::vector<std::string>{"velmora.prom"});

    // A run that cannot test says so in the file too.
    const ProgramResult failed = runProgram({"--drive", m_drive.path() + "/missing", "--tests",
                                             "read", "--openmetrics", file});
    EXPECT_EQ(failed.exitStatus, 1);
    // The file held a 1 from the run above, so a 0 under the missing path can only come from this
    // second save.
    EXPECT_NE(bytesOf(file).find("velmora_run_success{drive=\"" + m_drive.path() +
                                 "/missing\",kind=\"classic\"} 0\n"),
              std::string::npos)
        << bytesOf(file);
}

TEST_F(OpenMetricsProgram, ANameThatCannotBeSavedOverIsRefusedAndLeftAlone)
{
    const std::string target = m_dir.path() + "/target";
    std::ofstream(target) << "the link's target";
    ASSERT_EQ(::symlink(target.c_str(), (m_dir.path() + "/link.prom").c_str()), 0);
    std::filesystem::create_directory(m_dir.path() + "/folder.prom");
    const struct {
        std::string name;
        const char* says;
    } cases[] = {
        {"link.prom", "it is a symbolic link, which is not followed"},
        {"folder.prom", "it is not a regular file"},
        {"missing/velmora.prom", "No such file or directory"},
    };
    // Taken once the link and folder exist and compared after the last case, so a leftover from
    // any of the three runs shows.
    const std::vector<std::string> before = m_dir.tree();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_dir.path() + "/" + c.name;
        const ProgramResult run = readRun(path);
        // Failing to save the metrics does not fail the run: the status stays 0 and the reason
        // goes to stderr.
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_NE(run.out.find("Drive Size 10MB"), std::string::npos) << run.out;
        EXPECT_NE(run.err.find("velmora-cli: the metrics were not written to " + path + ": " +
                               c.says + " (a file there is left as it was)\n"),
                  std::string::npos)
            << run.err;
    }
    EXPECT_EQ(m_dir.tree(), before);
    // Reading the target itself shows that nothing was written through the link.
    EXPECT_EQ(bytesOf(target), "the link's target");
}

TEST(OpenMetricsOptions, UsageErrors)
{
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--openmetrics="}, "--openmetrics needs the name of a file"},
        {{"--history", "--openmetrics", "x.prom"}, "--openmetrics applies to a run"},
        {{"--list-drives", "--openmetrics", "x.prom"}, "--openmetrics applies to a run"},
    };
    for (const auto& c : cases) {
        const ProgramResult result = runProgram(c.args);
        EXPECT_EQ(result.exitStatus, 2) << c.says;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace velmora
