// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner's DepthRunHost: "RND4K Q32T1 Read (5/8)" progress lines on a stream.

#include <ostream>
#include <string>

#include "cli/progress_lines.h"
#include "engine/depth/depth_run.h"

namespace velmora {

class DepthCliHost final : public DepthRunHost {
public:
    // progress: where the progress lines go; nullptr for none.
    explicit DepthCliHost(std::ostream* progress) : m_progress(progress) {}

    void enableControls(bool) override {}
    void testStarting(const std::string& name, int number, int count) override
    {
        printProgress(m_progress, name, number, count);
    }

private:
    std::ostream* m_progress;
};

}  // namespace velmora
