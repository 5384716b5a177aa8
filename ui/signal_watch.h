// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Turns the stop signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXCPU) into a Qt
// signal on the window's thread, so an interrupted window can end its run and
// remove its files before it goes; SIGXFSZ is ignored meanwhile. One instance
// at a time; the default actions come back when it is destroyed.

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
    int firstSignal() const;

signals:
    void received(int signalNumber);

private:
    void drain();

    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace velmora
