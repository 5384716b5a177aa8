// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The binary units byte counts are reckoned in.

#include <cstdint>

namespace velmora {

inline constexpr uint64_t kKiB = uint64_t{1} << 10;
inline constexpr uint64_t kMiB = uint64_t{1} << 20;
inline constexpr uint64_t kGiB = uint64_t{1} << 30;

// A byte count in GiB, as a chart or a summary shows it.
constexpr double gibOf(uint64_t bytes)
{
    return static_cast<double>(bytes) / static_cast<double>(kGiB);
}

}  // namespace velmora
