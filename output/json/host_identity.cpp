// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/json/host_identity.h"

#include <sys/utsname.h>
#include <systemd/sd-id128.h>

namespace velmora {

namespace {

// VELMORA's own application id: the machine id is only ever given out mixed with it.
constexpr sd_id128_t kVelmoraAppId =
    SD_ID128_MAKE(6d, 3f, a1, 0c, 52, 8e, 4b, 7a, 9e, 21, d4, 5b, 0f, 87, c3, 16);

}  // namespace

HostIdentity currentHost()
{
    HostIdentity host;
    struct utsname names {};
    if (uname(&names) == 0) {
        host.name = names.nodename;
        host.kernel = names.release;
    }
    sd_id128_t id{};
    if (sd_id128_get_machine_app_specific(kVelmoraAppId, &id) == 0) {
        char text[SD_ID128_STRING_MAX];
        host.machineIdHash = sd_id128_to_string(id, text);
    }
    return host;
}

}  // namespace velmora
