// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// One interval of a timeline from what the queue-depth engine measured in
// it, for every run that samples its transfers so (the sustained write, the
// capacity check).

#include <cstdint>
#include <vector>

#include "engine/depth/depth_engine.h"
#include "engine/storage/drive_temperature.h"
#include "engine/sustained/sustained_sample.h"

namespace velmora {

// The interval's speed is what it moved (movedBlocks of blockBytes) over the
// time until its last transfer completed: a drive slower than one round of
// transfers per interval completes none within the interval itself, yet
// moves data. bytesSoFar: the timeline's bytes by the interval's end;
// endMs: its end since the timeline began; the sensors are read now.
SustainedSample intervalSample(const DepthMeasurement& m, uint64_t movedBlocks, uint32_t blockBytes,
                               uint64_t bytesSoFar, int64_t endMs,
                               const std::vector<DriveSensor>& sensors);

}  // namespace velmora
