// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The window benchmark's probe: the drive it names, the first paint it reports
// and the run it starts and times.

#include "bench/window_probe.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <string>

namespace velmora {
namespace {

// Sets an environment variable for one scope (nullptr unsets it).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() { unsetenv(m_name); }

private:
    const char* m_name;
};

// Runs the dialog until the probe closes it or a generous limit passes; true
// when the probe closed it.
bool runUntilProbeCloses(QDialog& window)
{
    bool timedOut = false;
    QTimer::singleShot(20000, &window, [&] {
        timedOut = true;
        window.reject();
    });
    window.exec();
    return !timedOut;
}

TEST(BenchProbeTest, DrivesNameTheProbeDirectoryOnly)
{
    {
        ScopedEnv env("VELMORA_BENCH_PROBE_DRIVE", nullptr);
        EXPECT_FALSE(BenchProbe::drives().has_value());
    }
    {
        ScopedEnv env("VELMORA_BENCH_PROBE_DRIVE", "");
        EXPECT_FALSE(BenchProbe::drives().has_value());
    }
    ScopedEnv env("VELMORA_BENCH_PROBE_DRIVE", "/tmp/probe drive");
    auto drives = BenchProbe::drives();
    ASSERT_TRUE(drives.has_value());
    ASSERT_EQ(drives->size(), 1u);
    EXPECT_EQ(drives->front().itemText(), "/tmp/probe drive (Hard Disk)");
    EXPECT_TRUE(drives->front().holdsHome);
}

TEST(BenchProbeTest, StartupReportsTheFirstPaintAndEndsTheLoop)
{
    ScopedEnv env("VELMORA_BENCH_PROBE", "startup");
    QDialog window;
    window.resize(120, 80);
    BenchProbe probe(window);
    testing::internal::CaptureStdout();
    const bool ended = runUntilProbeCloses(window);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(ended);
    EXPECT_EQ(out.rfind("firstPaintNs ", 0), 0u) << out;
}

TEST(BenchProbeTest, DiskStartsTheRunAtTheFirstPaintAndReportsLatenessWhenItEnds)
{
    ScopedEnv env("VELMORA_BENCH_PROBE", "disk");
    QDialog window;
    window.resize(120, 80);
    int runsStarted = 0;
    BenchProbe probe(window, [&] {
        ++runsStarted;
        // The run's end arrives later, from the event loop, as the dialog's signal does.
        QTimer::singleShot(50, &probe, [&] { probe.runEnded(); });
    });
    testing::internal::CaptureStdout();
    const bool ended = runUntilProbeCloses(window);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(ended);
    EXPECT_EQ(runsStarted, 1);
    EXPECT_NE(out.find("firstPaintNs "), std::string::npos) << out;
    EXPECT_NE(out.find("worstLatenessUs "), std::string::npos) << out;
    EXPECT_NE(out.find(" ticks "), std::string::npos) << out;
}

TEST(BenchProbeTest, WithoutTheVariableTheProbeDoesNothing)
{
    ScopedEnv env("VELMORA_BENCH_PROBE", nullptr);
    QWidget window;
    bool started = false;
    BenchProbe probe(window, [&] { started = true; });
    testing::internal::CaptureStdout();
    window.show();
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    probe.runEnded();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(started);
}

}  // namespace
}  // namespace velmora
