// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "tests/support/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <sstream>

// Starts a program with fork and execve and collects its two output streams until it ends. The
// constructor launches the child and keeps the read ends; pump moves what arrives there into
// m_result and marks a stream that has ended with -1. pumpUntil and wait are loops over pump, and
// wait also reaps the child. Once m_reaped is set, no more signals are sent, since the system may
// give the process id to another process.
extern char** environ;

namespace velmora::test {

namespace {

using Clock = std::chrono::steady_clock;

// "A=b=c" gives "A"; without a "=" the whole string is the name.
std::string nameOf(const std::string& assignment)
{
    return assignment.substr(0, assignment.find('='));
}

// The inherited environment with the extra assignments in place of their names.
std::vector<std::string> environment(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string assignment = *entry;
        bool replaced = false;
        // Whole names are compared, so an extra PATH=/x replaces PATH but leaves PATH_INFO alone.
        for (const std::string& e : extra) replaced = replaced || nameOf(e) == nameOf(assignment);
        if (!replaced) env.push_back(assignment);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The array points into the strings, so they must outlive it unchanged; execve needs the null at
// the end.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The read end and the child's end of a terminal for stderr.
bool openTerminal(int* masterFd, int* slaveFd)
{
    *masterFd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (*masterFd < 0) return false;
    const char* name = nullptr;
    // The other end can be opened only after grantpt and unlockpt have succeeded.
    if (grantpt(*masterFd) != 0 || unlockpt(*masterFd) != 0 || !(name = ptsname(*masterFd))) {
        close(*masterFd);
        return false;
    }
    *slaveFd = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (*slaveFd < 0) {
        close(*masterFd);
        return false;
    }
    return true;
}

// A program name without a slash, looked up where system tools live too.
std::string findProgram(const std::string& name)
{
    if (name.find('/') != std::string::npos) return name;
    std::string path = getenv("PATH") ? getenv("PATH") : "";
    // PATH comes first and so wins over the fixed directories; an unset PATH leaves an empty first
    // field, skipped below.
    std::istringstream dirs(path + ":/usr/local/sbin:/usr/sbin:/sbin:/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (dir.empty()) continue;
        const std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return name;
}

// The -1 makes a second call harmless, and poll ignores a negative descriptor.
void closeFd(int* fd)
{
    if (*fd >= 0) close(*fd);
    *fd = -1;
}

// Drops every CR, not only those before LF: "10%\r20%" becomes "10%20%".
std::string withoutCarriageReturns(const std::string& text)
{
    std::string clean;
    for (char c : text)
        if (c != '\r') clean += c;
    return clean;
}

bool limit(int resource, rlim_t value)
{
    const rlimit limit{value, value};
    return setrlimit(resource, &limit) == 0;
}

}  // namespace

ChildProcess::ChildProcess(ChildOptions options)
{
    launch(options);
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0 && !m_reaped) {
        kill(m_pid, SIGKILL);
        reap(true);
    }
    closeFd(&m_outFd);
    closeFd(&m_errFd);
}

void ChildProcess::launch(const ChildOptions& options)
{
    int outPipe[2];
    int errRead = -1, errWrite = -1;
    // m_pid stays -1 on this return, so started() is false and wait returns at once.
    if (pipe2(outPipe, O_CLOEXEC) != 0) return;
    int errPipe[2];
    const bool haveErr = options.stderrOnTerminal ? openTerminal(&errRead, &errWrite)
                                                  : pipe2(errPipe, O_CLOEXEC) == 0;
    if (!haveErr) {
        m_result.err = std::string("the test could not ") +
                       (options.stderrOnTerminal ? "open a terminal for the program's stderr "
                                                   "(is /dev/pts mounted?): "
                                                 : "make a pipe: ") +
                       std::strerror(errno);
        close(outPipe[0]);
        close(outPipe[1]);
        return;
    }
    if (!options.stderrOnTerminal) {
        errRead = errPipe[0];
        errWrite = errPipe[1];
    }

    // Built before the fork, so the child need not allocate memory between fork and execve.
    std::vector<std::string> args = options.argv;
    std::vector<std::string> env = environment(options.extraEnv);
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);
    const std::string program = findProgram(args.empty() ? "" : args[0]);

    m_pid = fork();
    if (m_pid == 0) {
        setsid();  // signals meant for the test's own group stay away
        dup2(options.stdinFd >= 0 ? options.stdinFd : open("/dev/null", O_RDONLY), STDIN_FILENO);
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errWrite, STDERR_FILENO);
        if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0)
            _exit(126);
        // Groups change before the user, because after setuid an ordinary user may no longer
        // change them. Exit status 126 means the setup failed, 127 that execve did.
        if (options.gid && (setgroups(0, nullptr) != 0 || setgid(*options.gid) != 0)) _exit(126);
        if (options.uid && setuid(*options.uid) != 0) _exit(126);
        if (options.fileSizeLimit && !limit(RLIMIT_FSIZE, *options.fileSizeLimit)) _exit(126);
        if (options.addressSpaceLimit && !limit(RLIMIT_AS, *options.addressSpaceLimit)) _exit(126);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // The parent must let go of the write ends, or its reads would never see the end of the
    // output.
    close(outPipe[1]);
    close(errWrite);
    m_outFd = outPipe[0];
    m_errFd = errRead;
    if (m_pid < 0) {
        closeFd(&m_outFd);
        closeFd(&m_errFd);
    }
}

void ChildProcess::pump(int waitMs)
{
    pollfd fds[2] = {{m_outFd, POLLIN, 0}, {m_errFd, POLLIN, 0}};
    if (outputClosed()) {
        // With no stream left to wait on, this sleeps instead, so that wait does not spin while a
        // silent child runs on.
        if (waitMs > 0) poll(nullptr, 0, waitMs);
        return;
    }
    if (poll(fds, 2, waitMs) <= 0) return;
    int* fdsOwned[2] = {&m_outFd, &m_errFd};
    std::string* sinks[2] = {&m_result.out, &m_result.err};
    for (int i = 0; i < 2; ++i) {
        // A hang-up is read too, since data may still be waiting. Each call takes at most 4096
        // bytes per stream, so 10000 bytes need at least three calls.
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[4096];
        const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
            sinks[i]->append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            closeFd(fdsOwned[i]);  // a terminal says EIO once the child has gone
        }
    }
    m_result.err = withoutCarriageReturns(m_result.err);
}

bool ChildProcess::pumpUntil(const std::function<bool()>& ready, int limitMs)
{
    const Clock::time_point limit = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!ready()) {
        // ready() is asked once more, as its answer may have changed since the loop's check.
        if (outputClosed() || Clock::now() >= limit) return ready();
        pump(5);
    }
    return true;
}

void ChildProcess::signal(int signal)
{
    if (m_pid > 0 && !m_reaped) kill(m_pid, signal);
}

void ChildProcess::reap(bool block)
{
    int status = 0;
    // Without block, waitpid returns 0 for a child still running, and m_reaped stays false.
    if (waitpid(m_pid, &status, block ? 0 : WNOHANG) != m_pid) return;
    m_reaped = true;
    if (WIFEXITED(status)) m_result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) m_result.killedBy = WTERMSIG(status);
}

ChildResult ChildProcess::wait(int limitSeconds)
{
    if (m_pid <= 0) return m_result;
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(limitSeconds);
    while (!m_reaped) {
        pump(20);
        // A child may close its output and run on, so this does not block and the loop keeps the
        // time limit.
        if (outputClosed()) reap(false);
        if (!m_reaped && Clock::now() >= limit) {
            kill(m_pid, SIGKILL);
            reap(true);
        }
    }
    // What it wrote before it ended; a daemon it left behind may keep the pipes.
    const Clock::time_point drained = Clock::now() + std::chrono::seconds(2);
    while (!outputClosed() && Clock::now() < drained) pump(20);
    return m_result;
}

// A program that cannot be executed shows exitStatus 127; one killed at the limit shows -1, with
// SIGKILL in killedBy.
ChildResult runCommand(const std::vector<std::string>& argv)
{
    ChildOptions options;
    options.argv = argv;
    ChildProcess child(options);
    return child.wait(120);
}

}  // namespace velmora::test
