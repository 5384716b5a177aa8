// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A run's drives (identity, health, what their counters proved) and the
// conditions it met, as the run's JSON carries them: "drives" and
// "conditions" after "storage".

#include "engine/run/run_end.h"
#include "output/json/json_values.h"

namespace velmora {

Json driveHealthJson(const DriveHealth& health);
Json driveJson(const DriveRecord& drive);
Json conditionsJson(const RunConditions& conditions);

// "drives" and, where read, "conditions" into the run's object.
void setDriveFacts(Json& run, const RunEnd& end);
// The same read back from a run's JSON (a kept run, a result card's) into
// `end`, for the words the runner shows; what is missing or of another type
// stays unset, as a run that could not read it left it.
void readDriveFacts(const Json& run, RunEnd& end);

}  // namespace velmora
