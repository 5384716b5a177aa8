// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// One run's hold on the sleep lock: taken when made, released when destroyed.

#include "engine/sleep_inhibitor.h"

namespace velmora {

class SleepLock {
public:
    explicit SleepLock(SleepInhibitor* inhibitor);  // nullptr: no lock
    ~SleepLock();
    SleepLock(const SleepLock&) = delete;
    SleepLock& operator=(const SleepLock&) = delete;

    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace velmora
