#pragma once
// Turns SIGINT, SIGTERM and SIGHUP into a cancel flag for the run, so the
// current transfer ends and the work files are removed before the exit.
// A second signal of the same kind takes its default action.

#include <atomic>

namespace velmora {

class CancelSignals {
public:
    // Installs the handlers and returns the flag they set.
    static const std::atomic<bool>& Install();
    // 128 + the number of the signal that set the flag; 0 while none came.
    static int ExitStatus();
};

}  // namespace velmora
