// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/display_loss_messages.h"

#include <atomic>

#include <QString>
#include <QtGlobal>

namespace velmora {

namespace {

// Sits in front of Qt's message handler, passes each message on and then calls the stored callback
// when a warning begins with one of two Wayland connection failures; the callback is atomic
// because messages can come from several threads.
std::atomic<void (*)()> g_sOnLoss{nullptr};
QtMessageHandler g_sPrevious = nullptr;

bool saysTheConnectionEnded(QtMsgType type, const QString& message)
{
    return type == QtWarningMsg &&
           (message.startsWith(QLatin1String("The Wayland connection broke")) ||
            message.startsWith(QLatin1String("The Wayland connection experienced a fatal error")));
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_sPrevious) {
        g_sPrevious(type, context, message);
    } else {
        qt_message_output(type, context, message);
    }
    void (*onLoss)() = g_sOnLoss.load();
    if (onLoss && saysTheConnectionEnded(type, message)) onLoss();
}

}  // namespace

void DisplayLossMessages::install(void (*onLoss)())
{
    // Replacing a stored callback leaves the handler alone; hooking again would make handle its
    // own predecessor and recurse.
    if (!g_sOnLoss.exchange(onLoss)) g_sPrevious = qInstallMessageHandler(&handle);
}

}  // namespace velmora
