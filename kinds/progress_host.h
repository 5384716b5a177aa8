// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner's host of any kind of run (Host: the kind's host interface): it
// has no controls, and each test's start is a line on the progress stream,
// "Random Read (3/8)", at once.

#include <ostream>
#include <string>

namespace velmora {

template <typename Host>
class ProgressHost : public Host {
public:
    // progress: where the lines go; nullptr for none.
    explicit ProgressHost(std::ostream* progress) : m_progress(progress) {}

    void enableControls(bool) override {}
    void testStarting(const std::string& name, int number, int count) override
    {
        if (!m_progress) return;
        *m_progress << name << " (" << number << '/' << count << ")\n";
        m_progress->flush();
    }

private:
    std::ostream* m_progress;
};

}  // namespace velmora
