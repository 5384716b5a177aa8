// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// What --compare is given comes from anywhere (a fleet host's fetched result,
// a pipe), and what a run keeps of its storage from the mount table: the
// runner refuses a file that holds no run with a message and exit status 2,
// never a crash, and shows every string of a file or of the mount table
// escaped, so none reaches the terminal as a command or a row of its own.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "runner.h"
#include "tests/support/scratch_dir.h"

namespace velmora::faults {
namespace {

using test::json;

constexpr int kUsage = 2;

// An OSC that sets the window title, one that clears the screen, a newline
// that forges a row, UTF-8-encoded CSI and OSC and a right-to-left override.
const std::string kHostile =
    "X\x1b]0;pwned\x07\x1b[2J\n|forged row\xc2\x9b"
    "2J\xc2\x9d"
    "0;t\xe2\x80\xae"
    "Y";
const std::string kHostileShown =
    "X\\033]0;pwned\\007\\033[2J\\012|forged row\\302\\2332J\\302\\2350;t\\342\\200\\256Y";

// What a terminal would act on.
void expectNothingRaw(const std::string& text)
{
    for (const char* raw : {"\x1b", "\x07", "\xc2\x9b", "\xc2\x9d", "\xe2\x80\xae", "\x9b"})
        EXPECT_EQ(text.find(raw), std::string::npos) << text;
    EXPECT_EQ(text.find("\n|forged"), std::string::npos) << text;
}

class FaultCompareInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sandbox.made());
        const std::string drive = dir() + "/drive";
        ASSERT_EQ(mkdir(drive.c_str(), 0755), 0);
        // Crafted from a real run, as the runner writes it.
        const ChildResult run =
            Run({"--drive", drive, "--size", "1", "--tests", "write,read", "--json"});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        std::string error;
        const std::optional<json> parsed = runnerJson(run, &error);
        ASSERT_TRUE(parsed) << error;
        m_run = *parsed;
        m_good = write("good.json", m_run.dump());
    }

    ChildResult Run(const std::vector<std::string>& args, ChildOptions options = {}) const
    {
        ChildOptions runner = runnerOptions(args);
        for (const std::string& assignment : options.extraEnv) {
            const std::string name = assignment.substr(0, assignment.find('=') + 1);
            std::erase_if(runner.extraEnv,
                          [&name](const std::string& e) { return e.rfind(name, 0) == 0; });
            runner.extraEnv.push_back(assignment);
        }
        runner.addressSpaceLimit = options.addressSpaceLimit;
        runner.stdinFd = options.stdinFd;
        ChildProcess child(runner);
        if (options.stdinFd >= 0) close(options.stdinFd);  // the child's now
        return child.wait(120);
    }

    std::string write(const std::string& name, const std::string& text) const
    {
        const std::string path = dir() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The real run with every string a comparison shows from it hostile.
    json hostileRun(const std::string& host) const
    {
        json run = m_run;
        run["host"]["name"] = kHostile + host;
        run["startedAt"] = kHostile;
        run["sizeMb"] = kHostile;
        json& storage = run["storage"];
        storage["description"] = kHostile;
        storage["fsType"] = kHostile;
        for (json& device : storage["chain"]) device["model"] = kHostile;
        storage["chain"].push_back({{"kind", kHostile}, {"model", kHostile}});
        for (json& test : run["tests"]) test["name"] = kHostile;
        return run;
    }

    const std::string& dir() const { return m_sandbox.path(); }

    json m_run;
    std::string m_good;

private:
    test::ScratchDir m_sandbox;
};

// Refused before anything is compared: nothing on stdout, a message naming
// the file (escaped), exit status 2, under the sanitizers too.
void expectRefused(const ChildResult& result, const std::string& says)
{
    EXPECT_EQ(result.killedBy, 0) << result.err;
    EXPECT_EQ(result.exitStatus, kUsage) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("velmora-cli: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(says), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("Usage:"), std::string::npos) << result.err;
    expectNothingRaw(result.err);
}

TEST_F(FaultCompareInput, AFileThatHoldsNoRunIsRefusedWithAMessage)
{
    const std::string directory = dir() + "/results/node-01";
    ASSERT_EQ(mkdir((dir() + "/results").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(directory.c_str(), 0755), 0);
    std::string deep = m_run.dump();
    std::string under;
    for (int i = 0; i < 30000; ++i) under += R"({"fsType":"ext4","under":[)";
    for (int i = 0; i < 30000; ++i) under += "]}";
    deep.replace(deep.find(R"("under":[])"), 10, R"("under":[)" + under + "]");
    json negative = m_run;
    negative["scores"]["read"] = -123;
    json huge = m_run;
    huge["scores"]["write"] = 1e308;
    std::string overflowing = m_run.dump();
    overflowing.replace(overflowing.find(R"("tested":true)"), 13, R"("tested":true,"x":1e400)");
    json unknownKind = m_run;
    unknownKind["profile"] = kHostile;

    const struct {
        std::string path;
        std::string says;
    } cases[] = {
        {directory, "node-01: a directory, not a run's JSON file"},
        {dir() + "/missing.json", "missing.json: cannot read it: No such file or directory"},
        {write("deep.json", deep), "deep.json: nested deeper than 64 levels"},
        {write("negative.json", negative.dump()), "read kbPerSec -123 is no figure a run makes"},
        {write("huge.json", huge.dump()), "write kbPerSec 1e+308 is no figure a run makes"},
        {write("overflowing.json", overflowing), "overflowing.json: not JSON"},
        {write("kind.json", unknownKind.dump()), "a run of an unknown kind \"" + kHostileShown},
        {write("name\x1b[2J.json", "[]"), "name\\033[2J.json: not a run"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        expectRefused(Run({"--compare", c.path, m_good}), c.says);
        expectRefused(Run({"--compare", m_good, "--baseline", c.path}), c.says);
    }
    expectRefused(Run({"--compare", dir() + "/results/node-01", dir() + "/results"}),
                  "a directory");
}

TEST_F(FaultCompareInput, A200MbFileIsRefusedUnread)
{
    const std::string path = dir() + "/large.json";
    {
        std::ofstream file(path, std::ios::binary);
        file << R"({"format":3,"drive":"/","tested":true,"pad":")";
        const std::string block(1 << 20, 'a');
        for (int i = 0; i < 200; ++i) file << block;
        file << R"("})";
    }
    expectRefused(Run({"--compare", path, m_good}), "large.json: larger than 64 MB");
}

// `ulimit -v` as a fleet's controller may run under, or under AddressSanitizer
// (which cannot start under one) a limit on its memory of its own.
TEST_F(FaultCompareInput, EndlessStdinUnderAMemoryLimitIsRefused)
{
    int pipeFds[2];
    ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
    ChildOptions options;
    options.stdinFd = pipeFds[0];
#if defined(__SANITIZE_ADDRESS__)
    const char* inherited = std::getenv("ASAN_OPTIONS");
    options.extraEnv = {std::string("ASAN_OPTIONS=") + (inherited ? inherited : "") +
                        ":hard_rss_limit_mb=1024"};
#else
    options.addressSpaceLimit = rlim_t{512} << 20;
#endif
    // A string that never ends: the writer stops when the runner has closed the pipe.
    struct sigaction ignore {
    }, before{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &before);
    std::thread writer([fd = pipeFds[1]] {
        const std::string start = R"({"format":3,"drive":"/","tested":true,"pad":")";
        const std::string block(1 << 16, 'a');
        bool open = ::write(fd, start.data(), start.size()) > 0;
        while (open) open = ::write(fd, block.data(), block.size()) > 0;
        close(fd);
    });
    const ChildResult result = Run({"--compare", "/dev/stdin", m_good}, options);
    writer.join();
    sigaction(SIGPIPE, &before, nullptr);
    expectRefused(result, "/dev/stdin: larger than 64 MB");
}

TEST_F(FaultCompareInput, EveryStringOfAFileIsShownEscaped)
{
    const std::string hostile = write("run\x1b[2J\n|forged.json", hostileRun("").dump());
    const ChildResult baseline = Run({"--compare", m_good, "--baseline", hostile, "--across-keys"});
    EXPECT_EQ(baseline.exitStatus, 0) << baseline.err;
    expectNothingRaw(baseline.out + baseline.err);
    EXPECT_NE(baseline.out.find("run\\033[2J\\012|forged.json " + kHostileShown + "  " +
                                kHostileShown + "  classic  " + kHostileShown),
              std::string::npos)
        << baseline.out;
    EXPECT_NE(baseline.out.find("\n" + kHostileShown + " KB/s"), std::string::npos) << baseline.out;
    // Without --across-keys the keys that differ are named on stderr.
    const ChildResult keys = Run({"--compare", hostile, "--baseline", m_good});
    EXPECT_EQ(keys.exitStatus, 1) << keys.err;
    expectNothingRaw(keys.err);
    EXPECT_NE(keys.err.find(kHostileShown), std::string::npos) << keys.err;

    // Two hosts make a fleet: its view, its CSV.
    const std::string alpha = write("alpha.json", hostileRun("alpha").dump());
    const std::string beta = write("beta.json", hostileRun("beta").dump());
    const ChildResult fleet = Run({"--compare", alpha, beta});
    EXPECT_EQ(fleet.exitStatus, 0) << fleet.err;
    expectNothingRaw(fleet.out + fleet.err);
    for (const std::string& shown :
         {"classic, 2 runs: sizeMb " + kHostileShown, "  " + kHostileShown + "\n",
          "    " + kHostileShown + "alpha ", kHostileShown + "beta "})
        EXPECT_NE(fleet.out.find(shown), std::string::npos) << shown << "\n" << fleet.out;
    // A spreadsheet takes none of the hosts' names for a formula.
    json formula = m_run;
    formula["host"]["name"] = "\t=1+2";
    json at = m_run;
    at["host"]["name"] = "@SUM(A1)";
    const ChildResult csv = Run({"--compare", alpha, beta, write("formula.json", formula.dump()),
                                 write("at.json", at.dump()), "--csv"});
    EXPECT_EQ(csv.exitStatus, 0) << csv.err;
    expectNothingRaw(csv.out + csv.err);
    for (const std::string& cell :
         {"," + kHostileShown + "beta,", std::string(",'\\011=1+2,"), std::string(",'@SUM(A1),")})
        EXPECT_NE(csv.out.find(cell), std::string::npos) << cell << "\n" << csv.out;
}

// A FUSE file system whose type and source (its directory) hold escapes, a
// raw C1 byte and a bidi override: the classic run's result line and the
// history's listing and comparison of the run show them escaped.
TEST_F(FaultCompareInput, MountTableTextIsShownEscapedInTheRunAndTheHistory)
{
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root (CI runs as root)";
    if (runCommand({"which", "bindfs"}).exitStatus != 0)
        GTEST_SKIP() << "no bindfs (Debian package bindfs)";
    const std::string source = dir() + "/src\x1b[2J\xe2\x80\xae";
    const std::string mountPoint = dir() + "/mnt";
    ASSERT_EQ(mkdir(source.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(mountPoint.c_str(), 0755), 0);
    const ChildResult mounted =
        runCommand({"bindfs", "-o", "subtype=sub\x1b]0;pwned\x07\x9b\xc2\x9d", source, mountPoint});
    ASSERT_EQ(mounted.exitStatus, 0) << mounted.err;
    struct Unmount {
        std::string at;
        ~Unmount() { runCommand({"umount", at}); }
    } unmount{mountPoint};

    ChildOptions history;
    history.extraEnv = {"VELMORA_NO_HISTORY=0", "XDG_DATA_HOME=" + dir() + "/data"};
    const ChildResult run =
        Run({"--drive", mountPoint, "--size", "1", "--tests", "write"}, history);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    expectNothingRaw(run.out + run.err);
    EXPECT_NE(
        run.err.find("(cache unverified: FUSE file system (sub\\033]0;pwned\\007\\233\\302\\235)"),
        std::string::npos)
        << run.err;

    const ChildResult listed = Run({"--history"}, history);
    EXPECT_EQ(listed.exitStatus, 0) << listed.err;
    expectNothingRaw(listed.out + listed.err);
    EXPECT_NE(listed.out.find(" from " + dir() + "/src\\033[2J\\342\\200\\256\n"),
              std::string::npos)
        << listed.out;
    const ChildResult compared = Run({"--compare", "1", "1"}, history);
    EXPECT_EQ(compared.exitStatus, 0) << compared.err;
    expectNothingRaw(compared.out + compared.err);
    EXPECT_NE(compared.out.find("fuse.sub\\033]0;pwned\\007"), std::string::npos) << compared.out;
    const ChildResult shown = Run({"--show", "1"}, history);
    EXPECT_EQ(shown.exitStatus, 0) << shown.err;
    expectNothingRaw(shown.out);
}

}  // namespace
}  // namespace velmora::faults
