// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/sleep_lock.h"

#include <unistd.h>

namespace velmora {

SleepLock::SleepLock(SleepInhibitor* inhibitor) : m_fd(inhibitor ? inhibitor->Inhibit() : -1) {}

SleepLock::~SleepLock()
{
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace velmora
