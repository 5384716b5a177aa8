// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A sleep inhibitor for tests: hands out the write end of a pipe, as logind
// hands out a FIFO's, logs when it is asked, and tells whether the run still
// holds that end open.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/platform/sleep_inhibitor.h"

namespace velmora::test {

class PipeInhibitor final : public SleepInhibitor {
public:
    PipeInhibitor(std::vector<std::string>& log, bool refuse) : m_log(log), m_refuse(refuse) {}
    ~PipeInhibitor() override
    {
        if (m_readEnd >= 0) close(m_readEnd);
    }
    int inhibit() override
    {
        m_log.push_back("inhibit");
        int ends[2];
        if (m_refuse || pipe2(ends, O_CLOEXEC) != 0) return -1;
        m_readEnd = ends[0];
        return ends[1];
    }
    bool held() const
    {
        pollfd watch{m_readEnd, POLLIN, 0};
        return m_readEnd >= 0 && poll(&watch, 1, 0) == 0;
    }

private:
    std::vector<std::string>& m_log;
    bool m_refuse;
    int m_readEnd = -1;
};

}  // namespace velmora::test
