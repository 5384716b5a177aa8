// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The depth tests' io_uring engine: one ring per thread with queueDepth
// transfers in flight, each slot reissued as soon as its completion is seen.

#include "engine/depth/depth_engine.h"

namespace velmora {

class RingEngine final : public DepthEngine {
public:
    // The setup flags each ring asks for: one thread submits to it, and the
    // work of completing transfers waits until that thread asks for
    // completions, instead of interrupting it at each one.
    static const unsigned kSetupFlags;

    // Rings with setupFlags where the kernel takes them, else without any.
    explicit RingEngine(unsigned setupFlags = kSetupFlags);

    // "io_uring", or with the flags the kernel refused named.
    const char* name() const override;
    DepthMeasurement measure(const DepthJob& job) override;

    // Whether this process may make a ring: ok, or the error that creating
    // one gave (ENOSYS without io_uring, EPERM where it is disabled or filtered).
    static Errno probe();

private:
    unsigned m_setupFlags = 0;
    bool m_refused = false;
};

}  // namespace velmora
