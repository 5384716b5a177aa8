// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Turns io_uring off for the whole machine (kernel.io_uring_disabled = 2)
// for as long as the object lives, and back to what it was when it goes,
// also when the test that made it fails. Needs root.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace velmora::test {

inline constexpr const char* kIoUringDisabledPath = "/proc/sys/kernel/io_uring_disabled";

class IoUringDisabled {
public:
    // Two suites at once on one machine take turns: the second would take the
    // first one's "2" for the machine's own setting and leave io_uring off.
    IoUringDisabled() : m_lock(open(kIoUringDisabledPath, O_RDONLY | O_CLOEXEC))
    {
        if (m_lock < 0 || flock(m_lock, LOCK_EX) != 0) return;
        std::ifstream in(kIoUringDisabledPath);
        if (!(in >> m_before)) return;
        m_switched = write("2");
    }
    ~IoUringDisabled()
    {
        if (m_switched) write(m_before);
        if (m_lock >= 0) close(m_lock);
    }
    IoUringDisabled(const IoUringDisabled&) = delete;
    IoUringDisabled& operator=(const IoUringDisabled&) = delete;

    // Whether io_uring is off now.
    bool switched() const { return m_switched; }

private:
    static bool write(const std::string& value)
    {
        std::ofstream out(kIoUringDisabledPath);
        out << value << '\n';
        out.flush();
        return static_cast<bool>(out);
    }

    int m_lock = -1;
    std::string m_before;
    bool m_switched = false;
};

}  // namespace velmora::test
