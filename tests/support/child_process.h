// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A program a test runs as a separate process: its output captured while it
// runs (stderr optionally on a terminal, so the runner shows its progress
// lines), signals sent at any moment, the user it runs as and its file size
// limit chosen.

#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora::test {

struct ChildOptions {
    std::vector<std::string> argv;       // argv[0] is the program's path
    std::vector<std::string> extraEnv;   // "NAME=value", replacing inherited ones
    std::string workingDirectory;        // empty: the test's own
    std::optional<uid_t> uid;            // run as this user (needs root) ...
    std::optional<gid_t> gid;            // ... and group, with no other groups
    bool stderrOnTerminal = false;
    std::optional<rlim_t> fileSizeLimit; // RLIMIT_FSIZE in bytes (ulimit -f), soft and hard
};

struct ChildResult {
    int exitStatus = -1;  // -1 when the child did not exit normally
    int killedBy = 0;     // the signal that ended it
    std::string out;
    std::string err;      // a terminal's CR LF line ends turned into LF
};

class ChildProcess {
public:
    explicit ChildProcess(ChildOptions options);
    ~ChildProcess();  // a child still running is killed and reaped
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    // Reads what the child has written, waiting at most waitMs for something.
    void Pump(int waitMs);
    // Pumps until ready() holds or limitMs have passed; false at the limit
    // or when the child has closed its output first.
    bool PumpUntil(const std::function<bool()>& ready, int limitMs);
    void Signal(int signal);
    // Pumps until the child ends; a child still running after limitSeconds
    // is killed (the result then shows SIGKILL).
    ChildResult Wait(int limitSeconds);
    const std::string& Out() const { return m_result.out; }
    const std::string& Err() const { return m_result.err; }
    bool OutputClosed() const { return m_outFd < 0 && m_errFd < 0; }

private:
    void Launch(const ChildOptions& options);
    void Reap(bool block);

    pid_t m_pid = -1;
    int m_outFd = -1;
    int m_errFd = -1;
    bool m_reaped = false;
    ChildResult m_result;
};

// Runs a command to its end (a limit of two minutes) and returns what it did.
ChildResult RunCommand(const std::vector<std::string>& argv);

}  // namespace velmora::test
