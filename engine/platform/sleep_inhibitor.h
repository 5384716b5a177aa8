// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Keeping the machine awake while a run goes on: the login manager (logind)
// blocks sleep and idle actions for as long as the descriptor it hands out
// stays open. The window asks through QtDBus, the runner through sd-bus.

namespace velmora {

// What the lock blocks, and what `systemd-inhibit --list` shows of it.
inline constexpr char kInhibitWhat[] = "sleep:idle";
inline constexpr char kInhibitWho[] = "VELMORA";
inline constexpr char kInhibitWhy[] = "Drive benchmark running";
inline constexpr char kInhibitMode[] = "block";

class SleepInhibitor {
public:
    virtual ~SleepInhibitor() = default;
    // Takes the lock: its descriptor, which releases the lock when closed, or
    // -1 without a system bus or logind (or when logind refuses). Says nothing.
    virtual int inhibit() = 0;
};

}  // namespace velmora
