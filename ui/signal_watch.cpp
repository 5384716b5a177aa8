#include "ui/signal_watch.h"

#include <QSocketNotifier>

#include "engine/stop_signals.h"

namespace velmora {

SignalWatch::SignalWatch()
{
    StopSignals::Install(StopSignals::Repeat::Handled);
    if (StopSignals::WakeFd() < 0) return;
    m_notifier = std::make_unique<QSocketNotifier>(StopSignals::WakeFd(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SignalWatch::Drain);
}

SignalWatch::~SignalWatch()
{
    m_notifier.reset();
    StopSignals::Restore();
}

int SignalWatch::Received() const
{
    return StopSignals::First();
}

void SignalWatch::Drain()
{
    while (const int signalNumber = StopSignals::TakeArrived()) emit received(signalNumber);
}

}  // namespace velmora
