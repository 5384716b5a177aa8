// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The tests' runs are not the user's: every test program, and what it
// starts, keeps no run in the history of the home it runs in, unless a test
// asks for a history of its own. What Qt keeps for the user (a file dialog's
// last folder, in QtProject.conf) goes into a config home of the program's
// own, removed when the program ends.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

const bool kNoHistory = setenv("VELMORA_NO_HISTORY", "1", 0) == 0;

class OwnConfigHome {
public:
    OwnConfigHome()
    {
        std::error_code error;
        std::string pattern =
            (std::filesystem::temp_directory_path(error) / "velmora-config-XXXXXX").string();
        if (error || !mkdtemp(pattern.data())) return;
        m_path = pattern;
        setenv("XDG_CONFIG_HOME", m_path.c_str(), 1);
    }
    // Only the process that made it: a forked child ending is not the program ending.
    ~OwnConfigHome()
    {
        std::error_code ignored;
        if (!m_path.empty() && getpid() == m_owner) std::filesystem::remove_all(m_path, ignored);
    }
    OwnConfigHome(const OwnConfigHome&) = delete;
    OwnConfigHome& operator=(const OwnConfigHome&) = delete;

private:
    std::string m_path;
    pid_t m_owner = getpid();
};

const OwnConfigHome kConfigHome;

}  // namespace
