// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner's hook for the suite (no option): its copy tests last one second instead of ten.
// For the tests of what comes around the copies, not of their length.

namespace velmora::test {

inline constexpr char kShortCopies[] = "VELMORA_TEST_COPY_SECONDS=1";

}  // namespace velmora::test
