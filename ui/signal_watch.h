#pragma once
// Turns SIGINT, SIGTERM and SIGHUP into a Qt signal on the window's thread, so
// an interrupted window can end its run and remove its files before it goes.
// One instance at a time; the default actions come back when it is destroyed.

#include <memory>

#include <QObject>

class QSocketNotifier;

namespace velmora {

class SignalWatch : public QObject {
    Q_OBJECT

public:
    SignalWatch();
    ~SignalWatch() override;

    // The first signal that arrived, 0 before any.
    int Received() const { return m_received; }

signals:
    void received(int signalNumber);

private:
    void Drain();

    int m_fds[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
    int m_received = 0;
};

}  // namespace velmora
