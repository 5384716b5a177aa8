// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A program a test runs as a separate process: its output captured while it
// runs (stderr optionally on a terminal, so the runner shows its progress
// lines), signals sent at any moment, the user it runs as, its stdin and its
// file size and memory limits chosen.

#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora::test {

struct ChildOptions {
    std::vector<std::string> argv;      // argv[0] is the program's path
    std::vector<std::string> extraEnv;  // "NAME=value", replacing inherited ones
    std::string workingDirectory;       // empty: the test's own
    std::optional<uid_t> uid{};         // run as this user (needs root) ...
    std::optional<gid_t> gid{};         // ... and group, with no other groups
    bool stderrOnTerminal = false;
    std::optional<rlim_t> fileSizeLimit{};      // RLIMIT_FSIZE in bytes (ulimit -f), soft and hard
    std::optional<rlim_t> addressSpaceLimit{};  // RLIMIT_AS in bytes (ulimit -v), soft and hard
    int stdinFd = -1;                           // the child's stdin; -1: /dev/null
};

struct ChildResult {
    int exitStatus = -1;  // -1 when the child did not exit normally
    int killedBy = 0;     // the signal that ended it
    std::string out;
    std::string err;  // a terminal's CR LF line ends turned into LF
};

class ChildProcess {
public:
    explicit ChildProcess(ChildOptions options);
    ~ChildProcess();  // a child still running is killed and reaped
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // Reads what the child has written, waiting at most waitMs for something.
    void pump(int waitMs);
    // Pumps until ready() holds or limitMs have passed; false at the limit
    // or when the child has closed its output first.
    bool pumpUntil(const std::function<bool()>& ready, int limitMs);
    void signal(int signal);
    // Pumps until the child ends; a child still running after limitSeconds
    // is killed (the result then shows SIGKILL).
    ChildResult wait(int limitSeconds);
    const std::string& out() const { return m_result.out; }
    const std::string& err() const { return m_result.err; }
    bool outputClosed() const { return m_outFd < 0 && m_errFd < 0; }

private:
    void launch(const ChildOptions& options);
    void reap(bool block);

    pid_t m_pid = -1;
    int m_outFd = -1;
    int m_errFd = -1;
    bool m_reaped = false;
    ChildResult m_result;
};

// Runs a command to its end (a limit of two minutes) and returns what it did.
ChildResult runCommand(const std::vector<std::string>& argv);

}  // namespace velmora::test
