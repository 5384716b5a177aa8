// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// One run's hold on the sleep lock: taken when made, released when destroyed.

#include "engine/platform/descriptor.h"
#include "engine/platform/sleep_inhibitor.h"

namespace velmora {

class SleepLock {
public:
    explicit SleepLock(SleepInhibitor* inhibitor)  // nullptr: no lock
        : m_lock(inhibitor ? inhibitor->inhibit() : -1)
    {
    }

    bool held() const { return m_lock.valid(); }

private:
    Descriptor m_lock;
};

}  // namespace velmora
