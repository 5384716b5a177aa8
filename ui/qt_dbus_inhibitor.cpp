// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/qt_dbus_inhibitor.h"

#include <fcntl.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>

namespace velmora {

int QtDBusInhibitor::inhibit()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return -1;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    call << QString::fromLatin1(kInhibitWhat) << QString::fromLatin1(kInhibitWho)
         << QString::fromLatin1(kInhibitWhy) << QString::fromLatin1(kInhibitMode);
    const QDBusReply<QDBusUnixFileDescriptor> reply = bus.call(call);
    // The reply's descriptor closes with it: the lock keeps a copy of its own.
    if (!reply.isValid() || !reply.value().isValid()) return -1;
    return fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 3);
}

}  // namespace velmora
