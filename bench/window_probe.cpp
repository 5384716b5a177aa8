// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "bench/window_probe.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <QEvent>
#include <QWidget>

namespace velmora {

namespace {

constexpr int kTimerMs = 10;
constexpr int kStartupLingerMs = 200;  // lets the first frame reach the screen

// Nanoseconds on CLOCK_MONOTONIC in one integer, for example 2 s and 5 ns give 2000000005. The
// clock is shared by all processes of the machine, so a launcher can subtract its own reading.
long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace

BenchProbe::BenchProbe(QWidget& window, std::function<void()> startRun)
    : m_window(window), m_startRun(std::move(startRun))
{
    const char* mode = std::getenv("VELMORA_BENCH_PROBE");
    if (!mode) return;
    if (std::strcmp(mode, "startup") == 0) m_mode = Mode::Startup;
    // Without a startRun the mode stays Off, because firstPaint would otherwise call an empty
    // function, which throws.
    if (std::strcmp(mode, "disk") == 0 && m_startRun) m_mode = Mode::Disk;
    if (m_mode == Mode::Off) return;
    // Installed only in an active mode, so a normal run never reaches firstPaint.
    window.installEventFilter(this);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kTimerMs);
    connect(&m_timer, &QTimer::timeout, this, &BenchProbe::tick);
}

std::optional<std::vector<DriveItem>> BenchProbe::drives()
{
    const char* directory = std::getenv("VELMORA_BENCH_PROBE_DRIVE");
    if (!directory || !*directory) return std::nullopt;
    DriveItem item;
    item.rootPath = item.mountPoint = directory;
    item.kind = "Hard Disk";
    item.holdsHome = true;
    return std::vector<DriveItem>{item};
}

bool BenchProbe::eventFilter(QObject* watched, QEvent* event)
{
    // A window repaints often; m_painted lets only the first paint through.
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        firstPaint();
    }
    return QObject::eventFilter(watched, event);
}

void BenchProbe::firstPaint()
{
    std::printf("firstPaintNs %lld\n", monotonicNs());
    std::fflush(stdout);
    if (m_mode == Mode::Startup) {
        QTimer::singleShot(kStartupLingerMs, this, [this] { m_window.close(); });
        return;
    }
    // Set before the timer starts, so the first tick has a valid time to measure from.
    m_lastTick = std::chrono::steady_clock::now();
    m_timer.start();
    // The filter runs before the window handles its paint event; the zero delay lets that paint
    // finish before the run starts.
    QTimer::singleShot(0, this, [this] { m_startRun(); });
}

void BenchProbe::tick()
{
    const auto now = std::chrono::steady_clock::now();
    // A tick 13 ms after the last one is 3 ms late. An early tick gives a negative value, which
    // never exceeds the worst, as that starts at zero.
    const auto lateness = now - m_lastTick - std::chrono::milliseconds(kTimerMs);
    if (lateness > m_worstLateness) m_worstLateness = lateness;
    m_lastTick = now;
    ++m_ticks;
}

void BenchProbe::runEnded()
{
    // The signal may be connected in every mode, but there are figures to report only in Disk
    // mode.
    if (m_mode != Mode::Disk) return;
    m_timer.stop();
    const auto worstUs =
        std::chrono::duration_cast<std::chrono::microseconds>(m_worstLateness).count();
    std::printf("worstLatenessUs %lld ticks %ld\n", static_cast<long long>(worstUs), m_ticks);
    std::fflush(stdout);
    m_window.close();
}

}  // namespace velmora
