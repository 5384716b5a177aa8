// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A D-Bus daemon of the test's own, standing in for the system bus: anyone
// may own any name and call anything on it. It ends with the object.

#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace velmora::test {

class TestBus {
public:
    explicit TestBus(const std::string& directory);  // the socket and the configuration go there
    ~TestBus();
    TestBus(const TestBus&) = delete;
    TestBus& operator=(const TestBus&) = delete;

    // Empty when the daemon runs; else what went wrong.
    const std::string& problem() const { return m_problem; }
    // "DBUS_SYSTEM_BUS_ADDRESS=unix:path=..." for the programs under test.
    std::string addressAssignment() const { return "DBUS_SYSTEM_BUS_ADDRESS=" + m_address; }

private:
    std::string m_address;
    std::string m_problem;
    std::unique_ptr<ChildProcess> m_daemon;
};

}  // namespace velmora::test
