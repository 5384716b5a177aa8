// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Runs of the built velmora-cli on the real file system.

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli_dirs.h"
#include "json_reader.h"
#include "program_run.h"
#include "tests/support/child_process.h"
#include "tests/support/text_lines.h"

namespace velmora {
namespace {

using test::CliTempDir;
using test::parseJson;
using test::ProgramResult;
using test::runProgram;
using test::SignalPlan;
using test::treeSnapshot;

using test::linesBesideDriveFacts;
using test::linesOf;

// The bytes of a base64 text (standard alphabet, padded).
std::string fromBase64(const std::string& text)
{
    // A character's position in this string is its 6-bit value, so the order must not change.
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        if (c == '=') break;
        bits = (bits << 6) | static_cast<uint32_t>(digits.find(c));
        // count is the number of bits not yet written out; a byte leaves as soon as there are 8.
        // For "QQ==", Q is 16: after two of them bits is 1040 and count 12, so count drops to 4
        // and 1040 >> 4 = 65, the letter A. The 4 bits left over are padding and are dropped at
        // the "=".
        if ((count += 6) >= 8) bytes += static_cast<char>((bits >> (count -= 8)) & 0xFF);
    }
    return bytes;
}

// The time of an ISO 8601 UTC text to the second ("2026-12-17T13:19:08Z");
// nullopt for any other text.
std::optional<std::chrono::system_clock::time_point> utcTime(const std::string& text)
{
    std::tm utc{};
    const char* end = strptime(text.c_str(), "%Y-%m-%dT%H:%M:%SZ", &utc);
    // strptime also takes fields without leading zeros, so the length is checked too; the full
    // form has exactly 20 characters. When the text does not match, end is null and the second
    // comparison catches it.
    if (text.size() != 20 || end != text.c_str() + text.size()) return std::nullopt;
    // timegm reads the fields as UTC, where mktime would shift them by the local time zone.
    return std::chrono::system_clock::from_time_t(timegm(&utc));
}

// Reads blank-separated integers from the start of the line and stops at the first thing that is
// not one, so a line that opens with a word gives an empty list.
std::vector<long> numbers(const std::string& line)
{
    std::vector<long> numbers;
    std::istringstream in(line);
    for (long n; in >> n;) numbers.push_back(n);
    return numbers;
}

void writeFile(const std::string& path, const std::string& content)
{
    // The stream is a temporary, so the content is flushed and the file closed by the end of this
    // statement, before a child process looks at it. An existing file is replaced.
    std::ofstream(path) << content;
}

// A directory the runner cannot create anything in, even as root: a
// read-only tmpfs for root, a mode 0555 directory otherwise.
class ReadOnlyDir {
public:
    explicit ReadOnlyDir(const std::string& path) : m_path(path)
    {
        mkdir(path.c_str(), 0755);
        // Root passes over permission bits, so mode 0555 would not stop it; a read-only mount
        // does. Mounting can be refused even to root, for example in a container, and then ready()
        // stays false.
        if (geteuid() == 0) {
            m_mounted = mount("tmpfs", path.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
            m_ready = m_mounted;
        } else {
            m_ready = chmod(path.c_str(), 0555) == 0;
        }
    }
    ~ReadOnlyDir()
    {
        // The unmount comes first, because chmod would otherwise reach the read-only mount instead
        // of the directory beneath it. MNT_DETACH takes the mount out of the tree even if
        // something still uses it.
        if (m_mounted) umount2(m_path.c_str(), MNT_DETACH);
        chmod(m_path.c_str(), 0755);
    }
    // To be checked before use: if the set-up failed, the directory may well be writable and a
    // test would prove nothing.
    bool ready() const { return m_ready; }

private:
    std::string m_path;
    bool m_mounted = false;
    bool m_ready = false;
};

// True once the work directory holds a copy test's files.
bool copyTestRunning(const std::string& dir)
{
    // With an error_code, a directory that cannot be opened gives an empty loop instead of an
    // exception. That matters because the runner makes and removes the work directory while this
    // looks.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (entry.path().filename().string().rfind("TRUSKEL.", 0) != 0) continue;
        for (const auto& file : std::filesystem::directory_iterator(entry.path(), error)) {
            const std::string name = file.path().filename().string();
            // The length tells the file kinds apart: "VELMORA.000" has 11 characters and passes,
            // while a name with eight digits such as "VELMORA.0000BEF0" has 16 and does not count.
            if (name.rfind("VELMORA.0", 0) == 0 && name.size() <= 12) return true;
        }
    }
    return false;
}

TEST(CliProgram, DriveTestsPrintAConsistentReportAndLeaveTheDirectoryAsItWas)
{
    CliTempDir dir;
    writeFile(dir.path() + "/keep.txt", "left alone");
    const auto before = treeSnapshot(dir.path());

    const ProgramResult run = runProgram({"--drive", dir.path(), "--size", "1", "--tests", "disk"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // The snapshot holds the mode, size and modification time of keep.txt, so touching or
    // rewriting it would show, as would a file left behind.
    EXPECT_EQ(treeSnapshot(dir.path()), before);

    const auto report = linesOf(run.out);
    ASSERT_EQ(report.size(), 13u) << run.out;
    EXPECT_EQ(report[0].rfind("***** VELMORA Ver 1.01 ", 0), 0u);
    EXPECT_EQ(report[1], "Drive " + dir.path());
    EXPECT_EQ(report[2], "Drive Size 1MB");
    const auto drive = numbers(report[5]);  // Disk Read Write RRead RWrite
    ASSERT_EQ(drive.size(), 5u) << report[5];
    for (long figure : drive) EXPECT_GT(figure, 0) << report[5];
    // The same rounding as in the JSON scores: figures of 10, 20, 30 and 41 sum to 101, and 102 >>
    // 2 = 25.
    EXPECT_EQ(drive[0], (drive[1] + drive[2] + drive[3] + drive[4] + 1) >> 2);
    // The copy tests were not selected; their rows stay in the report as zeros, which keeps it at
    // 13 lines.
    EXPECT_EQ(numbers(report[8]), (std::vector<long>{0, 0, 0, 0, 0}));
    EXPECT_EQ(numbers(report[11]), (std::vector<long>{0, 0, 0, 0, 0}));

    // stderr is no terminal here: the result lines only, no progress.
    const auto results = linesBesideDriveFacts(run.err);
    ASSERT_EQ(results.size(), 4u) << run.err;
    // stderr follows the order of the run, Write before Read, while the report's columns put Read
    // first. Hence drive[2] here and drive[1] on the next line.
    EXPECT_EQ(results[0], "Write " + std::to_string(drive[2]) + " KB/s");
    EXPECT_EQ(results[1], "Read " + std::to_string(drive[1]) + " KB/s");
    EXPECT_EQ(results[2], "Random Read " + std::to_string(drive[3]) + " KB/s");
    EXPECT_EQ(results[3], "Random Write " + std::to_string(drive[4]) + " KB/s");
}

TEST(CliProgram, JsonRunInADirectoryWithBlanksAndInvalidUtf8)
{
    CliTempDir parent;
    // The blank after \xff also ends the escape: a hex escape takes in as many hex digits as
    // follow, and the letter a is one.
    const std::string drive = parent.path() + "/\xff a b (c)";
    ASSERT_EQ(mkdir(drive.c_str(), 0755), 0);
    const auto before = treeSnapshot(parent.path());

    // The window the run started in, to the second.
    const auto start = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const ProgramResult run =
        runProgram({"--drive", drive, "--size", "1", "--tests", "write,read", "--json"});
    const auto end = std::chrono::system_clock::now();
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(treeSnapshot(parent.path()), before);
    EXPECT_EQ(run.err, "");

    std::string error;
    auto json = parseJson(run.out, &error);
    ASSERT_TRUE(json) << error << "\n" << run.out;
    // The byte 0xff cannot occur in UTF-8, so the text shows U+FFFD, encoded as ef bf bd, in its
    // place.
    EXPECT_EQ(json->at("drive").get<std::string>(), parent.path() + "/\xef\xbf\xbd a b (c)");
    // The text cannot hold the path whole; its bytes give it back for --drive.
    EXPECT_EQ(fromBase64(json->at("driveBytes").get<std::string>()), drive);
    EXPECT_FALSE(json->at("storage").contains("mountPointBytes"));
    const auto& tests = json->at("tests");
    ASSERT_EQ(tests.size(), 2u);
    for (const auto& test : tests) {
        EXPECT_GE(test.at("passes").get<double>(), 1);
        // Every pass moves at least the 1 MB file, so 3 passes mean 3145728 bytes or more.
        EXPECT_GE(test.at("bytes").get<double>(), 1048576 * test.at("passes").get<double>());
        // The real clock is in use here, so zero is allowed; cli_app_test.cpp, with its stepped
        // clock, can ask for more than zero.
        EXPECT_GE(test.at("elapsedMs").get<double>(), 0);
        EXPECT_TRUE(test.at("cacheBypassed").is_boolean());
    }
    EXPECT_EQ(tests[0].at("test").get<std::string>(), "write");
    EXPECT_EQ(tests[1].at("test").get<std::string>(), "read");
    EXPECT_GT(json->at("scores").at("read").get<double>(), 0);

    // When it started, in UTC, and on which machine.
    const auto startedAt = utcTime(json->at("startedAt").get<std::string>());
    ASSERT_TRUE(startedAt) << json->at("startedAt");
    EXPECT_GE(*startedAt, start);
    EXPECT_LE(*startedAt, end);
    utsname system{};
    // The child runs on the same machine, so uname in this process gives the values to expect.
    ASSERT_EQ(uname(&system), 0);
    const test::json& host = json->at("host");
    EXPECT_EQ(host.at("name").get<std::string>(), system.nodename);
    EXPECT_EQ(host.at("kernel").get<std::string>(), system.release);
    EXPECT_TRUE(host.at("machineIdHash").is_string());
}

TEST(CliProgram, ADriveThatCannotHoldTheWorkDirectoryExitsOneNamingPathAndReason)
{
    CliTempDir dir;
    const std::string file = dir.path() + "/plain file";
    writeFile(file, "x");
    const std::string readOnly = dir.path() + "/read only";
    // Declared after dir, so it is destroyed first and the mount or mode is undone before the
    // scratch directory goes.
    ReadOnlyDir guard(readOnly);
    ASSERT_TRUE(guard.ready()) << "cannot make a read-only directory here";

    struct Case {
        std::string drive;
        std::string reason;
        bool started;  // the drive was a directory: the run began and failed there
    };
    // The reason in the last row depends on how ReadOnlyDir was set up: the mount used for root
    // answers EROFS, mode 0555 answers EACCES.
    const Case cases[] = {
        {dir.path() + "/missing", "No such file or directory", false},
        {file, "Not a directory", false},
        {readOnly, geteuid() == 0 ? "Read-only file system" : "Permission denied", true},
    };
    for (const Case& c : cases) {
        const ProgramResult run =
            runProgram({"--drive", c.drive, "--size", "1", "--tests", "disk"});
        EXPECT_EQ(run.exitStatus, 1) << c.drive;
        EXPECT_EQ(run.out, "") << c.drive;
        EXPECT_NE(run.err.find(c.drive), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;

        // With --json the same ending is one object on stdout.
        const ProgramResult json =
            runProgram({"--drive", c.drive, "--size", "1", "--tests", "disk", "--json"});
        EXPECT_EQ(json.exitStatus, 1) << c.drive;
        const auto object = parseJson(json.out);
        ASSERT_TRUE(object) << json.out;
        EXPECT_FALSE(object->at("tested").get<bool>());
        ASSERT_EQ(object->at("failures").size(), 1u) << json.out;
        EXPECT_EQ(object->at("failures").at(0).at("reason").get<std::string>(), c.reason);
        // startedAt is a string once the run has begun, even if it then fails, and null when the
        // drive was refused beforehand. Checking both keeps a missing or differently typed value
        // from passing.
        EXPECT_EQ(object->at("startedAt").is_string(), c.started) << json.out;
        EXPECT_EQ(object->at("startedAt").is_null(), !c.started) << json.out;
    }
}

// What a killed run left: the next run names it on stderr and in its JSON,
// --remove-leftovers removes it; a look-alike holding a foreign file stays.
TEST(CliProgram, LeftoversAreNamedAfterARunAndRemovedOnlyWhenAsked)
{
    CliTempDir dir;
    const std::string leftover = dir.path() + "/TRUSKEL.0000BEEF";
    const std::string decoy = dir.path() + "/TRUSKEL.0000CAFE";
    for (const std::string& directory : {leftover, decoy})
        ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0);
    // 3 << 20 is 3145728 bytes, which the messages below show as 3 MB.
    writeFile(leftover + "/VELMORA.0000BEF0", std::string(3u << 20, 'x'));
    writeFile(decoy + "/VELMORA.000", "x");
    // This file makes the decoy a foreign directory: its name fits the pattern, but its content
    // does not.
    writeFile(decoy + "/notes.txt", "mine");

    const ProgramResult run =
        runProgram({"--drive", dir.path(), "--size", "1", "--tests", "write"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto lines = linesBesideDriveFacts(run.err);
    // One result line, one for the leftover and one with the removal command. The decoy gets no
    // line after an ordinary run.
    ASSERT_EQ(lines.size(), 3u) << run.err;
    EXPECT_EQ(lines[1], "velmora-cli: left by an earlier run: " + leftover + " (1 file, 3 MB)");
    EXPECT_EQ(lines[2],
              "velmora-cli: to remove: velmora-cli --remove-leftovers --drive " + dir.path());

    const ProgramResult json =
        runProgram({"--drive", dir.path(), "--size", "1", "--tests", "write", "--json"});
    ASSERT_EQ(json.exitStatus, 0) << json.err;
    const auto object = parseJson(json.out);
    ASSERT_TRUE(object) << json.out;
    const auto& found = object->at("leftovers");
    ASSERT_EQ(found.size(), 1u) << json.out;
    EXPECT_EQ(found[0].at("path").get<std::string>(), leftover);
    EXPECT_EQ(found[0].at("files").get<double>(), 1);
    EXPECT_EQ(found[0].at("bytes").get<double>(), 3 << 20);

    const auto snapshot = treeSnapshot(dir.path());
    const ProgramResult removal = runProgram({"--remove-leftovers", "--drive", dir.path()});
    EXPECT_EQ(removal.exitStatus, 0) << removal.err;
    EXPECT_EQ(removal.out, "removed " + leftover + " (1 file, 3 MB)\n");
    // Snapshot lines begin with the path relative to dir, so dropping those with the leftover's
    // prefix takes out both the directory and the file in it. The rest, decoy included, must match
    // exactly.
    std::vector<std::string> expected;
    for (const std::string& line : snapshot)
        if (line.rfind("TRUSKEL.0000BEEF", 0) != 0) expected.push_back(line);
    EXPECT_EQ(treeSnapshot(dir.path()), expected);

    // A second removal finds nothing to do, which still counts as success: stdout stays empty, and
    // the kept decoy is explained on stderr.
    const ProgramResult again = runProgram({"--remove-leftovers", "--drive", dir.path()});
    EXPECT_EQ(again.exitStatus, 0);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err, "velmora-cli: kept " + decoy +
                             ": it holds notes.txt, which no run makes\n"
                             "velmora-cli: nothing left by earlier runs in " +
                             dir.path() + "\n");

    // With --json: what was removed and what was kept, and why, as one object.
    ASSERT_EQ(::mkdir(leftover.c_str(), 0700), 0);
    const ProgramResult asJson =
        runProgram({"--remove-leftovers", "--drive", dir.path(), "--json"});
    EXPECT_EQ(asJson.exitStatus, 0) << asJson.err;
    const auto removed = parseJson(asJson.out);
    ASSERT_TRUE(removed) << asJson.out;
    ASSERT_EQ(removed->at("removed").size(), 1u) << asJson.out;
    EXPECT_EQ(removed->at("removed").at(0).at("path").get<std::string>(), leftover);
    ASSERT_EQ(removed->at("kept").size(), 1u) << asJson.out;
    EXPECT_EQ(removed->at("kept").at(0).at("path").get<std::string>(), decoy);
    EXPECT_EQ(removed->at("kept").at(0).at("reason").get<std::string>(),
              "it holds notes.txt, which no run makes");
    EXPECT_TRUE(removed->at("failures").empty());
}

TEST(CliProgram, UsageErrorExitsTwoWithTheUsageText)
{
    // The first element names its type in full because the loop deduces the list's element type
    // from it; the bare braces after it could not supply one.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--tests", "read,bogus"}, {"--size", "3"}, {"--copy-size"}}) {
        const ProgramResult run = runProgram(args);
        EXPECT_EQ(run.exitStatus, 2) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("Usage: velmora-cli"), std::string::npos) << run.err;
    }
}

TEST(CliProgram, SignalDuringACopyTestRemovesTheWorkFilesAndGivesItsStatus)
{
    struct Case {
        int signal;
        int exitStatus;
        bool json;
    };
    for (const Case c :
         {Case{SIGINT, 130, false}, Case{SIGTERM, 143, false}, Case{SIGINT, 130, true}}) {
        CliTempDir dir;
        writeFile(dir.path() + "/keep.txt", "left alone");
        const auto before = treeSnapshot(dir.path());
        // The signal waits until copyTestRunning sees copy files, so the write test is over and
        // the work directory is in use when it arrives.
        SignalPlan plan{c.signal, [&] { return copyTestRunning(dir.path()); }, 500};
        std::vector<std::string> args = {"--drive", dir.path(), "--size",
                                         "1",       "--tests",  "write,2k"};
        if (c.json) args.push_back("--json");

        const ProgramResult run = runProgram(args, plan);
        // The runner must catch the signal, clean up and exit by itself. Its status is then 128
        // plus the signal number, 130 for SIGINT and 143 for SIGTERM, and killedBy stays 0.
        EXPECT_EQ(run.killedBy, 0) << strsignal(c.signal);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
        EXPECT_NE(run.err.find("interrupted"), std::string::npos) << run.err;
        EXPECT_EQ(treeSnapshot(dir.path()), before);
        if (!c.json) {
            EXPECT_EQ(run.out, "");
            continue;
        }
        // The JSON tells the stop and what ran before it.
        const auto json = parseJson(run.out);
        ASSERT_TRUE(json) << run.out;
        EXPECT_TRUE(json->at("cancelled").get<bool>());
        // The interrupted 2k test gets no entry; only the finished write test is listed.
        ASSERT_EQ(json->at("tests").size(), 1u) << run.out;
        EXPECT_EQ(json->at("tests").at(0).at("test").get<std::string>(), "write");
        EXPECT_TRUE(json->at("leftovers").is_array());
    }
}

// With standard output closed the runner refuses before it opens anything:
// otherwise its first file would take descriptor 1 and get the report.
TEST(CliProgram, AClosedStandardOutputIsAnErrorAndNothingIsWritten)
{
    CliTempDir dir;
    // After the -c script, sh takes the program path as $0 and the directory as $1, and the quotes
    // keep blanks in them intact. >&- closes standard output, and exec replaces the shell, so the
    // exit status is the runner's own.
    const test::ChildResult run =
        test::runCommand({"/bin/sh", "-c",
                          "exec \"$0\" --drive \"$1\" --size 1 --tests write --json >&-",
                          test::cliProgramPath(), dir.path()});
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_EQ(run.err, "velmora-cli: standard output is closed\n");
    EXPECT_TRUE(treeSnapshot(dir.path()).empty());
}

}  // namespace
}  // namespace velmora
