// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A drive's health from smartctl's JSON (`smartctl --json=c -a /dev/NAME`),
// where this user may open the device: smartctl needs the device itself,
// which is usually root's. Its ATA attribute table and NVMe health log
// become the same figures as udisks2's.

#include <optional>
#include <string>

#include "engine/storage/drive_health.h"

namespace velmora {

// The health in smartctl's JSON output; nullopt with the reason in `why`
// (smartctl's own message where it gives one) when it holds none.
std::optional<DriveHealth> healthFromSmartctl(const std::string& jsonText, std::string* why);

// Runs `program` (smartctl, found on PATH) on /dev/DEVICE, at most
// `timeoutMs` long; nullopt with why when it cannot run or reads no health.
std::optional<DriveHealth> readSmartctlHealth(const std::string& program, const std::string& device,
                                              std::string* why, int timeoutMs = 30000);

}  // namespace velmora
