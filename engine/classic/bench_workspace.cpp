// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/classic/bench_workspace.h"

#include "engine/classic/classic_random.h"
#include "engine/platform/tick_source.h"

namespace velmora {

// Allocates the data buffer and fills it with the low byte of successive generator values. If the
// allocation fails, the buffer stays empty and the fill is skipped.
BenchWorkspace::BenchWorkspace(FileOps& files, TickSource& tick)
    : Workspace(files, tick), m_buffer(files.allocatePages(kBufferBytes))
{
    if (m_buffer.empty()) return;
    ClassicRandom generator;
    unsigned char* bytes = m_buffer.data();
    // The cast keeps the low 8 bits: 41, 18467, 6334 become 41, 35, 190.
    for (uint32_t i = 0; i < kBufferBytes; ++i)
        bytes[i] = static_cast<unsigned char>(generator.next());
}

}  // namespace velmora
