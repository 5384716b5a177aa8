// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// An X server of the test's own (Xvfb), on a display number it picks free
// itself. Xvfb removes its socket and lock file under /tmp only when asked to
// end, so the object asks it and waits, whatever the test did to it before.

#include <signal.h>

#include <string>

#include "tests/support/child_process.h"

namespace velmora::test {

class VirtualDisplay {
public:
    // `screen`: Xvfb's WIDTHxHEIGHTxDEPTH.
    explicit VirtualDisplay(const std::string& screen = "1024x768x24")
        : m_server(serverOptions(screen))
    {
        m_server.pumpUntil([this] { return m_server.out().find('\n') != std::string::npos; },
                           30000);
        const size_t end = m_server.out().find('\n');
        if (end != std::string::npos) m_name = ":" + m_server.out().substr(0, end);
    }
    ~VirtualDisplay()
    {
        end();
        m_server.wait(10);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ready() const { return !m_name.empty(); }
    const std::string& name() const { return m_name; }  // ":N"
    const std::string& err() const { return m_server.err(); }
    // Asks the server to end, as a desktop session's end does.
    void end() { m_server.signal(SIGTERM); }

private:
    static ChildOptions serverOptions(const std::string& screen)
    {
        ChildOptions options;
        options.argv = {"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"};
        return options;
    }

    ChildProcess m_server;
    std::string m_name;
};

}  // namespace velmora::test
