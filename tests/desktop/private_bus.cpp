// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "private_bus.h"

#include <signal.h>

#include <fstream>

#include "tests/support/built_path.h"

namespace velmora::test {

namespace {

// Anyone may own any name and call anything: the bus serves one test.
void writeConfiguration(const std::string& path, const std::string& socket)
{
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

std::string login1Program()
{
    return test::builtPath("tests/desktop/login1_stand_in");
}

PrivateBus::PrivateBus(const std::string& directory)
{
    const std::string socket = directory + "/system_bus_socket";
    const std::string configuration = directory + "/bus.conf";
    m_address = "unix:path=" + socket;
    writeConfiguration(configuration, socket);
    ChildOptions daemon;
    daemon.argv = {"/usr/bin/dbus-daemon", "--nofork", "--nopidfile",
                   "--config-file=" + configuration};
    m_daemon = std::make_unique<ChildProcess>(daemon);
    if (!m_daemon->pumpUntil([&] { return test::pathExists(socket); }, 10000)) {
        m_problem = "dbus-daemon did not start: " + m_daemon->err();
        return;
    }
    ChildOptions login1;
    login1.argv = {login1Program()};
    login1.extraEnv = {addressAssignment()};
    m_login1 = std::make_unique<ChildProcess>(login1);
    if (!waitForLogin1("login1: ready\n", 10000))
        m_problem = "the stand-in for logind did not start: " + login1Said() + m_login1->err();
}

PrivateBus::~PrivateBus()
{
    // The stand-in first, so that it does not see its bus go.
    for (std::unique_ptr<ChildProcess>* child : {&m_login1, &m_daemon}) {
        if (!*child) continue;
        (*child)->signal(SIGTERM);
        (*child)->wait(10);
        child->reset();
    }
}

const std::string& PrivateBus::login1Said(int waitMs)
{
    static const std::string nothing;
    if (!m_login1) return nothing;
    m_login1->pump(waitMs);
    return m_login1->out();
}

bool PrivateBus::waitForLogin1(const std::string& words, int limitMs)
{
    return m_login1 &&
           m_login1->pumpUntil([&] { return m_login1->out().find(words) != std::string::npos; },
                               limitMs);
}

}  // namespace velmora::test
