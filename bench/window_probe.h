// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Measures the window for bench/window when VELMORA_BENCH_PROBE asks for it:
// "startup" prints the first paint's CLOCK_MONOTONIC time and closes the
// window; "disk" starts a DISK run at the first paint, times a 10 ms timer
// through it, prints the timer's worst lateness when the run has ended and
// closes the window.
// VELMORA_BENCH_PROBE_DRIVE names the directory the window's only drive is.

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include <QObject>
#include <QTimer>

#include "engine/storage/drives.h"

class QWidget;

namespace velmora {

class BenchProbe : public QObject {
    Q_OBJECT

public:
    // Watches window when the environment asks; startRun starts a DISK run.
    BenchProbe(QWidget& window, std::function<void()> startRun = {});

    // The drive list the probe's environment names, else nullopt.
    static std::optional<std::vector<DriveItem>> drives();

    // The DISK run has ended: report the lateness and close the window.
    void runEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void firstPaint();
    void tick();

    enum class Mode { Off, Startup, Disk };
    QWidget& m_window;
    Mode m_mode = Mode::Off;
    std::function<void()> m_startRun;
    bool m_painted = false;
    QTimer m_timer;
    std::chrono::steady_clock::time_point m_lastTick;
    std::chrono::steady_clock::duration m_worstLateness{};
    long m_ticks = 0;
};

}  // namespace velmora
