// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The classic run's workspace: the run's place on the drive and the 1 MiB
// data buffer the drive and copy tests write from and read into.

#include <cstdint>

#include "engine/platform/platform_file.h"
#include "engine/platform/tick_source.h"
#include "engine/run/workspace.h"

namespace velmora {

inline constexpr uint32_t kBufferBytes = 1u << 20;

class BenchWorkspace : public Workspace {
public:
    // Allocates the buffer and fills it from the classic generator; check
    // hasBuffer(). Going away frees the buffer and deletes nothing on the drive.
    BenchWorkspace(FileOps& files, TickSource& tick);

    bool hasBuffer() const { return !m_buffer.empty(); }
    // Why the buffer could not be allocated; ok when there is one.
    Errno bufferError() const { return m_buffer.error(); }
    unsigned char* buffer() const { return m_buffer.data(); }

private:
    PageBuffer m_buffer;
};

}  // namespace velmora
