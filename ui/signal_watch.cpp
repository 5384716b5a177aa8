// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/signal_watch.h"

#include <QSocketNotifier>

#include "engine/platform/stop_signals.h"

namespace velmora {

// Brings stop signals into the event loop: the constructor installs their handling and watches the
// wake descriptor, and each activation drains the arrived signals into received().
SignalWatch::SignalWatch()
{
    StopSignals::install();
    if (StopSignals::wakeFd() < 0) return;
    m_notifier = std::make_unique<QSocketNotifier>(StopSignals::wakeFd(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SignalWatch::drain);
}

SignalWatch::~SignalWatch()
{
    // Watching ends before restore() undoes the installation the descriptor came from.
    m_notifier.reset();
    StopSignals::restore();
}

int SignalWatch::firstSignal() const
{
    return StopSignals::first();
}

void SignalWatch::drain()
{
    while (const int signalNumber = StopSignals::takeArrived()) emit received(signalNumber);
}

}  // namespace velmora
