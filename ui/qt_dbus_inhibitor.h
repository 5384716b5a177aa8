// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The window's sleep lock: logind's Inhibit over the system bus through
// QtDBus. Called on the run's worker thread, so a slow bus never holds up
// the window.

#include "engine/platform/sleep_inhibitor.h"

namespace velmora {

class QtDBusInhibitor final : public SleepInhibitor {
public:
    int inhibit() override;
};

}  // namespace velmora
