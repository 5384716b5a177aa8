// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Whether a write moved anything: the guard of every loop that writes until
// it is done.

#include <cerrno>
#include <cstdint>

#include "engine/platform/error_number.h"

namespace velmora {

// A write that succeeded with nothing done made no progress, and a loop that
// writes until done would never end: it counts as EIO.
inline Errno writeProgress(Errno writeError, uint32_t doneBytes)
{
    return writeError.ok() && doneBytes == 0 ? Errno(EIO) : writeError;
}

}  // namespace velmora
