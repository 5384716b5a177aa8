// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "private_bus.h"

#include <signal.h>

#include "tests/support/built_path.h"

namespace velmora::test {

std::string login1Program()
{
    return test::builtPath("tests/desktop/login1_stand_in");
}

PrivateBus::PrivateBus(const std::string& directory) : m_bus(directory)
{
    if (!m_bus.problem().empty()) {
        m_problem = m_bus.problem();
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
    if (!m_login1) return;
    m_login1->signal(SIGTERM);
    m_login1->wait(10);
}

const std::string& PrivateBus::login1Said(int waitMs)
{
    // Static, so the returned reference stays valid when there is no child.
    static const std::string nothing;
    if (!m_login1) return nothing;
    m_login1->pump(waitMs);
    return m_login1->out();
}

bool PrivateBus::waitForLogin1(const std::string& words, int limitMs)
{
    // Searches everything said since the start, so words printed before the call match too.
    return m_login1 &&
           m_login1->pumpUntil([&] { return m_login1->out().find(words) != std::string::npos; },
                               limitMs);
}

}  // namespace velmora::test
