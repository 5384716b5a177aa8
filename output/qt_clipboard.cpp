// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace velmora {

// Decodes the report's bytes as UTF-8 by their count, so a zero byte inside does not end the text
// early, and replaces the clipboard's contents, not the mouse selection's.
void placeReportOnClipboard(const std::string& reportText)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return;
    clipboard->setText(QString::fromUtf8(reportText.data(),
                                         static_cast<qsizetype>(reportText.size())),
                       QClipboard::Clipboard);
}

}  // namespace velmora
