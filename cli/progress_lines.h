// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner's progress line as each test starts, whatever the kind of run.

#include <ostream>
#include <string>

namespace velmora {

// "Random Read (3/8)" on progress, at once; nothing when progress is nullptr.
inline void printProgress(std::ostream* progress, const std::string& name, int number, int count)
{
    if (!progress) return;
    *progress << name << " (" << number << '/' << count << ")\n";
    progress->flush();
}

}  // namespace velmora
