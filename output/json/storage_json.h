// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The storage stack under a directory as a JSON object, for the run's JSON
// and the drive list's.

#include "engine/storage/cache_verdict.h"
#include "engine/storage/storage_stack.h"
#include "output/json/json_values.h"

namespace velmora {

Json storageJson(const StorageStack& stack);

// A test's "cacheBypassed" and "cache" members, into the test's object.
void setCache(Json& test, bool cacheBypassed, const CacheJudgement& cache);
// "devices" (the bottom devices counted), "deviceBytesRead" and
// "deviceBytesWritten" (null without devices).
void setTraffic(Json& test, const DeviceTraffic& traffic);

}  // namespace velmora
