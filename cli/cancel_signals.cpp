/*
 * Three termination signals share one handler, which keeps the number of the first to arrive and
 * raises the flag that Install hands out; ExitStatus later derives the exit status from that
 * number.
 */
#include "cli/cancel_signals.h"

#include <csignal>

namespace velmora {

namespace {

std::atomic<bool> g_cancel{false};
volatile std::sig_atomic_t g_signal = 0;

// A signal handler may touch an atomic only if it is lock-free.
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnCancelSignal(int signal)
{
    // SIGINT followed by SIGTERM still exits with 130, not 143.
    if (g_signal == 0) g_signal = signal;
    g_cancel.store(true, std::memory_order_relaxed);
}

void Catch(int signal)
{
    struct sigaction action {};
    action.sa_handler = OnCancelSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(signal, &action, nullptr);
}

}  // namespace

const std::atomic<bool>& CancelSignals::Install()
{
    Catch(SIGINT);
    Catch(SIGTERM);
    Catch(SIGHUP);
    return g_cancel;
}

int CancelSignals::ExitStatus()
{
    return g_signal == 0 ? 0 : 128 + g_signal;
}

}  // namespace velmora
