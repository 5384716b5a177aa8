// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Qt's Wayland plugin ends the process with _exit(1) when the compositor goes
// away or the connection fails, right after saying so with qWarning, so no
// atexit handler runs. That message is the last moment to stop a run and
// remove its files: this hook watches Qt's messages for it.

namespace velmora {

class DisplayLossMessages {
public:
    // Calls onLoss for such a message, then passes every message on to the
    // handler that was installed before. Installing again replaces onLoss.
    static void install(void (*onLoss)());
};

}  // namespace velmora
