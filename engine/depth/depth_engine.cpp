// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/depth/depth_engine.h"

#include <cerrno>

#include "engine/depth/ring_engine.h"
#include "engine/depth/thread_engine.h"

namespace velmora {

// Chooses between the two engines by probing for a ring before building one; *error is reset on
// entry and holds a reason only when the result is nullptr.
std::unique_ptr<DepthEngine> makeDepthEngine(DepthEngineChoice choice, Errno* error)
{
    *error = Errno();
    if (choice == DepthEngineChoice::Threads) return std::make_unique<ThreadEngine>();
    const Errno ring = RingEngine::probe();
    if (ring.ok()) return std::make_unique<RingEngine>();
    // Other probe errors, such as ENOMEM, fail even Automatic.
    if (choice == DepthEngineChoice::Automatic && (ring.code() == ENOSYS || ring.code() == EPERM))
        return std::make_unique<ThreadEngine>();
    *error = ring;
    return nullptr;
}

}  // namespace velmora
