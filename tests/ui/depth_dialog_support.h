// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Helpers for the queue-depth dialog's tests: an engine that holds each test
// until the test lets it go or the run is stopped, and a fixture that opens
// the dialog from the classic one on a scratch directory.

#include <QTest>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include "dialog_support.h"
#include "ui/depth_dialog.h"

namespace velmora::test {

// Measures nothing: each Measure waits until released or cancelled (at most
// 20 s) and then gives 1000 transfers of 0.1 to 1 ms in 100 ms, the n-th
// measurement taking n × 100 ms. It is its own factory.
class HeldEngine final : public DepthEngineFactory {
public:
    void release() { m_released.store(true); }
    // Holds again, for a new dialog; no test may be held.
    void reset()
    {
        m_released.store(false);
        m_measured.store(0);
    }
    bool holding() const { return m_holding.load(); }
    int measured() const { return m_measured.load(); }
    uint32_t mixReadPercent() const { return m_mixReadPercent.load(); }  // of the last test

    std::unique_ptr<DepthEngine> make(Errno* error) override
    {
        *error = Errno();
        return std::make_unique<Engine>(*this);
    }

private:
    class Engine final : public DepthEngine {
    public:
        explicit Engine(HeldEngine& owner) : m_owner(owner) {}
        const char* name() const override { return "held"; }
        DepthMeasurement measure(const DepthJob& job) override
        {
            m_owner.m_holding.store(true);
            m_owner.m_mixReadPercent.store(job.mixReadPercent);
            // A run nobody stops goes on after a while, so a fault fails the
            // test instead of hanging it.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!m_owner.m_released.load() && !(job.cancel && job.cancel->load()) &&
                   std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            m_owner.m_holding.store(false);
            ++m_owner.m_measured;
            DepthMeasurement m;
            for (uint64_t i = 0; i < 1000; ++i) m.latency.add(100000 + i * 900);
            m.transfers = m.issued = m.completed = 1000;
            m.bytes = 1000ull * job.spec.blockBytes;
            m.elapsedNs = 100000000ull * static_cast<uint64_t>(m_owner.m_measured.load());
            m.cancelled = job.cancel && job.cancel->load();
            return m;
        }

    private:
        HeldEngine& m_owner;
    };

    std::atomic<bool> m_released{false};
    std::atomic<bool> m_holding{false};
    std::atomic<int> m_measured{0};
    std::atomic<uint32_t> m_mixReadPercent{0};
};

// The classic dialog on a scratch directory, its queue-depth dialog with no
// warm-up, the local-disk stack, and the fixture's files and clock.
class DepthDialogFixture : public DialogFixture {
protected:
    DepthDialogFixture()
    {
        m_depthOptions.files = &m_files;
        m_depthOptions.tick = &m_tick;
        m_depthOptions.warmupSeconds = 0;
        m_depthOptions.probeStack = localDiskStack;
    }
    void TearDown() override
    {
        m_held.release();
        DialogFixture::TearDown();
    }

    // The classic dialog shown, and its Depth button clicked.
    DepthDialog& openDepth()
    {
        if (!m_dialog) makeDialog();
        m_dialog->show();
        QTest::mouseClick(&get("m_btnDepth"), Qt::LeftButton);
        DepthDialog* depth = m_dialog->findChild<DepthDialog*>();
        if (!depth) throw std::runtime_error("the Depth button opened no dialog");
        return *depth;
    }

    template <typename Widget = QWidget>
    Widget& inDepth(const char* memberName)
    {
        DepthDialog* depth = m_dialog->findChild<DepthDialog*>();
        if (!depth) throw std::runtime_error("no queue-depth dialog");
        Widget* widget = depth->findChild<Widget*>(QString::fromLatin1(memberName));
        if (!widget) throw std::runtime_error(std::string("no control ") + memberName);
        return *widget;
    }

    // Until the depth run has ended and its worker is joined; false on a hang.
    static bool waitForDepthIdle(DepthDialog& depth)
    {
        if (!pumpUntil([&] { return !depth.isBusy(); })) return false;
        depth.waitForRunToEnd();
        return true;
    }

    HeldEngine m_held;
};

}  // namespace velmora::test
