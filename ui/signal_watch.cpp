#include "ui/signal_watch.h"

#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace velmora {

namespace {

constexpr int kWatched[] = {SIGINT, SIGTERM, SIGHUP};
int g_writeFd = -1;

// Async-signal-safe: one byte naming the signal, nothing else.
void OnSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] ssize_t written = write(g_writeFd, &byte, 1);
    errno = savedErrno;
}

void SetHandler(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : kWatched) sigaction(signalNumber, &action, nullptr);
}

}  // namespace

SignalWatch::SignalWatch()
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_fds) != 0) return;
    g_writeFd = m_fds[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_fds[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SignalWatch::Drain);
    SetHandler(OnSignal);
}

SignalWatch::~SignalWatch()
{
    if (m_fds[0] < 0) return;
    SetHandler(SIG_DFL);
    g_writeFd = -1;
    m_notifier.reset();
    close(m_fds[0]);
    close(m_fds[1]);
}

void SignalWatch::Drain()
{
    unsigned char byte = 0;
    while (read(m_fds[0], &byte, 1) == 1) {
        if (m_received == 0) m_received = byte;
        emit received(byte);
    }
}

}  // namespace velmora
