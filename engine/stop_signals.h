#pragma once
// The one handler for the signals that ask a run to stop (SIGINT, SIGTERM,
// SIGHUP), shared by the runner and the window. It notes the first signal,
// sets the cancel flag the run's tests poll, and writes the signal's number to
// a socket that an event loop can watch. What to do about the stop is left to
// the caller.

#include <atomic>

namespace velmora {

class StopSignals {
public:
    // What a repeated signal does: the same as the first, or its default action.
    enum class Repeat { Handled, DefaultAction };

    // Installs the handler afresh: no signal noted, the flag clear.
    static void install(Repeat repeat);
    // The default actions back; the socket closed.
    static void restore();

    static const std::atomic<bool>& cancelFlag();
    // The first signal's number, 0 before any; the exit status it asks for,
    // 128 + its number, 0 before any.
    static int first();
    static int exitStatus();

    // Readable once a signal has come (-1 where no socket could be made).
    static int wakeFd();
    // The next signal that arrived since the last call, 0 when none is left.
    static int takeArrived();
};

}  // namespace velmora
