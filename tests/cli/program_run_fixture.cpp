#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>

namespace velmora::testing {

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void ExecChild(const std::string& program, const std::vector<std::string>& args,
                            int outFd, int errFd)
{
    const int nullFd = open("/dev/null", O_RDONLY);
    dup2(nullFd, STDIN_FILENO);
    dup2(outFd, STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

// Reads what is there on the open pipes; closes a pipe at its end.
void Drain(pollfd* fds, std::string* sinks[2])
{
    for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[4096];
        const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
            sinks[i]->append(buffer, static_cast<size_t>(n));
        } else {
            close(fds[i].fd);
            fds[i].fd = -1;
        }
    }
}

}  // namespace

std::string CliProgramPath()
{
    if (const char* buildDir = std::getenv("VELMORA_BUILD_DIR"); buildDir && *buildDir)
        return std::string(buildDir) + "/cli/velmora-cli";
    // This program is <build>/tests/cli/cli_tests.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path().parent_path().parent_path() / "cli" / "velmora-cli").string();
}

ProgramResult RunProgram(const std::vector<std::string>& args, const SignalPlan& plan,
                         int limitSeconds)
{
    ProgramResult result;
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) return result;
    const std::string program = CliProgramPath();
    const pid_t child = fork();
    if (child == 0) ExecChild(program, args, outPipe[1], errPipe[1]);
    close(outPipe[1]);
    close(errPipe[1]);
    if (child < 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        return result;
    }

    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(limitSeconds);
    Clock::time_point signalAt = Clock::time_point::max();
    bool signalled = plan.signal == 0;
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        poll(fds, 2, 20);
        Drain(fds, sinks);
        const Clock::time_point now = Clock::now();
        if (!signalled && signalAt == Clock::time_point::max() && (!plan.ready || plan.ready()))
            signalAt = now + std::chrono::milliseconds(plan.delayAfterReadyMs);
        if (!signalled && now >= signalAt) {
            kill(child, plan.signal);
            signalled = true;
        }
        if (now >= limit) {
            kill(child, SIGKILL);
            break;
        }
    }
    for (pollfd& fd : fds)
        if (fd.fd >= 0) close(fd.fd);

    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.killedBy = WTERMSIG(status);
    return result;
}

}  // namespace velmora::testing
