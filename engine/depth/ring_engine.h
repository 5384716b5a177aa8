// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The depth tests' io_uring engine: one ring per thread with queueDepth
// transfers in flight, each slot reissued as soon as it completes.

#include "engine/depth/depth_engine.h"

namespace velmora {

class RingEngine final : public DepthEngine {
public:
    const char* name() const override { return "io_uring"; }
    DepthMeasurement measure(const DepthJob& job) override;

    // Whether this process may make a ring: ok, or the error that creating
    // one gave (ENOSYS without io_uring, EPERM where it is disabled or filtered).
    static Errno probe();
};

}  // namespace velmora
