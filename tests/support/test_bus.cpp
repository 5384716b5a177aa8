// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "tests/support/test_bus.h"

#include <signal.h>

#include <fstream>

#include "tests/support/built_path.h"

namespace velmora::test {

namespace {

// Anyone may own any name and call anything: the bus serves one test.
void writeConfiguration(const std::string& path, const std::string& socket)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement; the
    // daemon, started afterwards, finds the whole file.
    std::ofstream(path)
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <listen>unix:path="
        << socket
        << "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow user=\"*\"/>\n"
           "    <allow own=\"*\"/>\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

}  // namespace

TestBus::TestBus(const std::string& directory)
{
    // A Unix socket path is limited to about 108 bytes on Linux, so the directory's own path has
    // to be short.
    const std::string socket = directory + "/system_bus_socket";
    const std::string configuration = directory + "/bus.conf";
    m_address = "unix:path=" + socket;
    writeConfiguration(configuration, socket);
    ChildOptions daemon;
    // --nofork keeps the daemon as the direct child, so the destructor's signal and wait reach the
    // daemon itself.
    daemon.argv = {"/usr/bin/dbus-daemon", "--nofork", "--nopidfile",
                   "--config-file=" + configuration};
    m_daemon = std::make_unique<ChildProcess>(daemon);
    // The socket's appearance is the sign that the daemon is up. If it does not appear, the
    // constructor still returns, and problem() gives the daemon's error output.
    if (!m_daemon->pumpUntil([&] { return test::pathExists(socket); }, 10000))
        m_problem = "dbus-daemon did not start: " + m_daemon->err();
}

TestBus::~TestBus()
{
    if (!m_daemon) return;
    m_daemon->signal(SIGTERM);
    m_daemon->wait(10);
}

}  // namespace velmora::test
