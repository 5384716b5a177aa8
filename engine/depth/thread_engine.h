// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The depth tests' engine where io_uring cannot be had: threads × queueDepth
// threads, each issuing one pread or pwrite at a time, so the same number of
// transfers is in flight.

#include "engine/depth/depth_engine.h"

namespace velmora {

class ThreadEngine final : public DepthEngine {
public:
    const char* name() const override { return "threads"; }
    DepthMeasurement measure(const DepthJob& job) override;
};

}  // namespace velmora
