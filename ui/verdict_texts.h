// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The engine's cache verdicts, their reasons and the run's messages in the
// window's language. The engine words them in English (the reports and the
// runner stay so); the window knows their wordings and translates each part,
// the paths, names and figures in them as they are.

#include <string>

#include <QString>

#include "engine/storage/cache_verdict.h"

namespace velmora {

// "bypassed", "not bypassed", "unverified", translated.
QString cacheVerdictText(CacheVerdict verdict);
// A verdict's reason, its control characters escaped: translated where its
// wording is known, as it is otherwise.
QString reasonText(const std::string& reason);
// "Proven by the drive's own counters: 98%" for a figure they proved; empty
// for one they did not.
QString provenText(const CacheJudgement& cache);
// A message of a run's end (a failure, a cache mark, a refusal for want of
// room), translated the same way.
QString messageText(const QString& message);

}  // namespace velmora
