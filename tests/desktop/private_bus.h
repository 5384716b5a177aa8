// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A D-Bus daemon of the test's own, standing in for the system bus, with the
// stand-in for logind on it. Both end with the object.

#include <memory>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/test_bus.h"

namespace velmora::test {

class PrivateBus {
public:
    explicit PrivateBus(const std::string& directory);  // the socket and the configuration go there
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when both run; else what went wrong.
    const std::string& problem() const { return m_problem; }
    // "DBUS_SYSTEM_BUS_ADDRESS=unix:path=..." for the programs under test.
    std::string addressAssignment() const { return m_bus.addressAssignment(); }
    // What the stand-in has said so far, after reading it for up to waitMs.
    const std::string& login1Said(int waitMs = 0);
    bool waitForLogin1(const std::string& words, int limitMs);

private:
    TestBus m_bus;
    std::string m_problem;
    std::unique_ptr<ChildProcess> m_login1;
};

std::string login1Program();

}  // namespace velmora::test
