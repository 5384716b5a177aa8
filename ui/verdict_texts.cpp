// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/verdict_texts.h"

#include <QCoreApplication>

#include "engine/platform/printable_text.h"

namespace velmora {

QString cacheVerdictText(CacheVerdict verdict)
{
    switch (verdict) {
    case CacheVerdict::Bypassed:
        return QCoreApplication::translate("velmora::VerdictTexts", "bypassed");
    case CacheVerdict::NotBypassed:
        return QCoreApplication::translate("velmora::VerdictTexts", "not bypassed");
    case CacheVerdict::Unverified:
        return QCoreApplication::translate("velmora::VerdictTexts", "unverified");
    }
    return {};
}

QString reasonText(const std::string& reason)
{
    return QString::fromStdString(withControlsEscaped(reason));
}

}  // namespace velmora
