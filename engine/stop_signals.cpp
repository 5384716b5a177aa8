/*
 * Turns a stop signal into a flag that running code can poll and a byte that an event loop can
 * wait for. The handler writes to one end of a socket pair, and takeArrived reads one byte per
 * call from the other. The state is process-wide: install clears it and replaces the sockets, so
 * wakeFd must be asked again afterwards. restore leaves the first signal noted, so exitStatus
 * still answers.
 */
#include "engine/stop_signals.h"

#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace velmora {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<bool> g_cancel{false};
volatile std::sig_atomic_t g_first = 0;
int g_fds[2] = {-1, -1};  // [0] read by the event loop, [1] written by the handler

static_assert(std::atomic<bool>::is_always_lock_free);

// Async-signal-safe: flags and one byte naming the signal.
extern "C" void OnStopSignal(int signalNumber)
{
    // write may change errno, which the interrupted code could be about to read.
    const int savedErrno = errno;
    if (g_first == 0) g_first = signalNumber;
    g_cancel.store(true, std::memory_order_relaxed);
    if (g_fds[1] >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        // The socket does not block, so a full one drops the byte instead of hanging the handler;
        // the flag is already set.
        [[maybe_unused]] ssize_t written = write(g_fds[1], &byte, 1);
    }
    errno = savedErrno;
}

void SetAction(void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    for (int signalNumber : kStopSignals) sigaction(signalNumber, &action, nullptr);
}

void CloseSocket()
{
    for (int& fd : g_fds) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

}  // namespace

void StopSignals::install(Repeat repeat)
{
    // Default actions first, so the handler cannot run while the sockets and flags are replaced.
    SetAction(SIG_DFL, 0);
    CloseSocket();
    g_first = 0;
    g_cancel.store(false);
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_fds) != 0) {
        g_fds[0] = g_fds[1] = -1;
    }
    // SA_RESETHAND works per signal: after one SIGINT a second takes the default action, while a
    // first SIGTERM is still handled.
    SetAction(OnStopSignal, SA_RESTART | (repeat == Repeat::DefaultAction ? SA_RESETHAND : 0));
}

void StopSignals::restore()
{
    SetAction(SIG_DFL, 0);
    CloseSocket();
}

const std::atomic<bool>& StopSignals::cancelFlag() { return g_cancel; }

int StopSignals::first() { return g_first; }

// SIGINT, number 2, gives 130.
int StopSignals::exitStatus() { return g_first == 0 ? 0 : 128 + g_first; }

int StopSignals::wakeFd() { return g_fds[0]; }

int StopSignals::takeArrived()
{
    unsigned char byte = 0;
    if (g_fds[0] < 0 || read(g_fds[0], &byte, 1) != 1) return 0;
    return byte;
}

}  // namespace velmora
