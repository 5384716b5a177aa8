// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/verdict_texts.h"

#include <QCoreApplication>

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

}  // namespace velmora
