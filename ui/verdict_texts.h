// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The engine's cache verdicts and their reasons in the window's language.

#include <string>

#include <QString>

#include "engine/storage/cache_verdict.h"

namespace velmora {

// "bypassed", "not bypassed", "unverified", translated.
QString cacheVerdictText(CacheVerdict verdict);
// A verdict's reason as the engine words it, in the window's language where
// its wording is known, its control characters escaped.
QString reasonText(const std::string& reason);

}  // namespace velmora
