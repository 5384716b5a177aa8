// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/platform/stop_signals.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

#include "engine/platform/descriptor.h"

namespace velmora {

namespace {

// These signals both get the handler and form the mask held while it runs, so one added here is
// covered in both.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXCPU};

std::atomic<bool> g_cancel{false};
volatile std::sig_atomic_t g_first = 0;
// The socket pair that wakes the event loop: read by it, written by the handler.
Descriptor g_reader;
Descriptor g_writer;
const char* g_notice = nullptr;
std::size_t g_noticeLength = 0;

// A store that took a lock could deadlock inside a handler, so the build stops where the flag
// would need one.
static_assert(std::atomic<bool>::is_always_lock_free);

void writeNotice()
{
    if (!g_notice) return;
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, g_notice, g_noticeLength);
}

// Async-signal-safe: flags, the notice and one byte naming the signal. The
// other stop signals are blocked while it runs, so only one is ever first.
extern "C" void onStopSignal(int signalNumber)
{
    // The write calls below may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    if (g_first == 0) {
        g_first = signalNumber;
        writeNotice();
    }
    g_cancel.store(true, std::memory_order_relaxed);
    // The socket does not block, so a full buffer drops the byte instead of stalling the handler;
    // the flag is already set by then.
    if (g_writer.valid()) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] ssize_t written = write(g_writer.fd(), &byte, 1);
    }
    errno = savedErrno;
}

void setAction(void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kStopSignals) sigaddset(&action.sa_mask, signalNumber);
    action.sa_flags = flags;
    for (int signalNumber : kStopSignals) sigaction(signalNumber, &action, nullptr);
}

void setFileSizeAction(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}

void closeSocket()
{
    g_reader.reset();
    g_writer.reset();
}

}  // namespace

void StopSignals::install(const char* firstNotice)
{
    // An earlier handler must not run while the descriptors and the notice it uses are replaced.
    setAction(SIG_DFL, 0);
    closeSocket();
    g_first = 0;
    g_cancel.store(false);
    g_notice = firstNotice;
    g_noticeLength = firstNotice ? std::strlen(firstNotice) : 0;
    int fds[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) == 0) {
        g_reader.reset(fds[0]);
        g_writer.reset(fds[1]);
    }
    setFileSizeAction(SIG_IGN);
    // Comes last, once all the handler reads is in place. SA_RESTART lets restartable calls resume
    // rather than fail with EINTR.
    setAction(onStopSignal, SA_RESTART);
}

void StopSignals::restore()
{
    setAction(SIG_DFL, 0);
    setFileSizeAction(SIG_DFL);
    closeSocket();
    g_notice = nullptr;
    g_noticeLength = 0;
}

const std::atomic<bool>& StopSignals::cancelFlag()
{
    return g_cancel;
}

int StopSignals::first()
{
    return g_first;
}

int StopSignals::exitStatus()
{
    // SIGINT, number 2, gives 130; SIGTERM, number 15, gives 143.
    return g_first == 0 ? 0 : 128 + g_first;
}

int StopSignals::wakeFd()
{
    return g_reader.fd();
}

int StopSignals::takeArrived()
{
    unsigned char byte = 0;
    // Takes one byte, so one signal, per call; an empty socket fails the read at once and gives 0.
    // Calling until 0 leaves wakeFd() unreadable again.
    if (!g_reader.valid() || read(g_reader.fd(), &byte, 1) != 1) return 0;
    return byte;
}

}  // namespace velmora
