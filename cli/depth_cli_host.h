// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner's DepthRunHost: the request as fixed values, and "RND4K Q32T1
// Read (5/8)" progress lines on a stream.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "engine/depth_run.h"

namespace velmora {

class DepthCliHost final : public DepthRunHost {
public:
    // progress: where the progress lines go; nullptr for none.
    DepthCliHost(std::string driveItemText, uint32_t sizeMb, uint32_t seconds, std::ostream* progress)
        : m_driveItemText(std::move(driveItemText)), m_sizeMb(sizeMb), m_seconds(seconds),
          m_progress(progress)
    {
    }

    std::optional<std::string> SelectedDriveText() override { return m_driveItemText; }
    std::optional<uint32_t> SelectedTestSizeMb() override { return m_sizeMb; }
    std::optional<uint32_t> SelectedSeconds() override { return m_seconds; }
    void EnableControls(bool) override {}
    void TestStarting(const std::string& name, int number, int count) override
    {
        if (!m_progress) return;
        *m_progress << name << " (" << number << '/' << count << ")\n";
        m_progress->flush();
    }

private:
    std::string m_driveItemText;
    uint32_t m_sizeMb;
    uint32_t m_seconds;
    std::ostream* m_progress;
};

}  // namespace velmora
