// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The one handler for the signals that ask a run to stop (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, SIGXCPU), shared by the runner and the window. It notes the
// first signal, sets the cancel flag the run's tests poll, and writes the
// signal's number to a socket that an event loop can watch. Later signals stay
// caught, so a run that is removing its files is never killed half-way. What
// to do about the stop is left to the caller.
//
// SIGXFSZ is ignored while the handler is installed: a write past the file
// size limit (ulimit -f) then fails with EFBIG like any other write error,
// and the run still removes its files.

#include <atomic>

namespace velmora {

class StopSignals {
public:
    // Installs the handler afresh: no signal noted, the flag clear. A
    // firstNotice (a string that lives as long as the handler) is written to
    // stderr at the first signal only.
    static void install(const char* firstNotice = nullptr);
    // The default actions back, SIGXFSZ's too; the socket closed.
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
