// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Whether memory is backed by huge pages: the kernel's own account of the
// mapping (AnonHugePages in /proc/self/smaps), read once the memory has
// been touched.

#include <cstddef>
#include <string>

namespace velmora {

// "huge pages" when any of the mapping that holds `pages` lies in huge
// pages, else "small pages"; "unknown" when smaps cannot be read.
std::string pageKindText(const void* pages);

}  // namespace velmora
