// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The machine a run was made on, as a kept result names it.

#include <string>

namespace velmora {

struct HostIdentity {
    std::string name;    // the host name
    std::string kernel;  // the kernel release, "6.1.0-28-amd64"
    // The machine id hashed for VELMORA alone (systemd's application-specific
    // id), so results name the machine without giving its id away; empty
    // where the system has no machine id.
    std::string machineIdHash;
};

HostIdentity currentHost();

}  // namespace velmora
