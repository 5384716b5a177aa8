// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A test's own queue-depth engine handed to a run as its factory's: each
// engine the run makes forwards to it, so the test keeps the engine and what
// it saw after the run has let its own go. Without an engine the factory
// refuses, as a kernel that forbids io_uring does.

#include <cerrno>
#include <memory>

#include "engine/depth/depth_engine.h"

namespace velmora::test {

class FactoryOf final : public DepthEngineFactory {
public:
    explicit FactoryOf(DepthEngine* engine) : m_engine(engine) {}
    std::unique_ptr<DepthEngine> make(Errno* error) override
    {
        *error = Errno(EPERM);
        if (!m_engine) return nullptr;
        struct Forward final : DepthEngine {
            explicit Forward(DepthEngine& e) : inner(e) {}
            const char* name() const override { return inner.name(); }
            DepthMeasurement measure(const DepthJob& job) override { return inner.measure(job); }
            DepthEngine& inner;
        };
        *error = Errno();
        return std::make_unique<Forward>(*m_engine);
    }

private:
    DepthEngine* m_engine;
};

}  // namespace velmora::test
