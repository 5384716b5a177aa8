// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner's sleep lock: logind's Inhibit over the system bus through
// sd-bus, which finds the bus as every D-Bus client does
// (DBUS_SYSTEM_BUS_ADDRESS, else the system's socket).

#include "engine/platform/sleep_inhibitor.h"

namespace velmora {

class SdBusInhibitor final : public SleepInhibitor {
public:
    int inhibit() override;
};

}  // namespace velmora
