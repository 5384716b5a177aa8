// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/display_loss_messages.h"

#include <atomic>

#include <QString>
#include <QtGlobal>

namespace velmora {

namespace {

std::atomic<void (*)()> s_onLoss{nullptr};
QtMessageHandler s_previous = nullptr;

bool SaysTheConnectionEnded(QtMsgType type, const QString& message)
{
    return type == QtWarningMsg && (message.startsWith(QLatin1String("The Wayland connection broke")) ||
                                    message.startsWith(QLatin1String("The Wayland connection experienced a fatal error")));
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (s_previous) {
        s_previous(type, context, message);
    } else {
        qt_message_output(type, context, message);
    }
    void (*onLoss)() = s_onLoss.load();
    if (onLoss && SaysTheConnectionEnded(type, message)) onLoss();
}

}  // namespace

void DisplayLossMessages::install(void (*onLoss)())
{
    if (!s_onLoss.exchange(onLoss)) s_previous = qInstallMessageHandler(&Handle);
}

}  // namespace velmora
