// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A drive's temperature sensors, where the kernel exposes them: the hwmon of
// an NVMe controller ("Composite" and each further sensor) or of a SATA disk
// (drivetemp), with the warning (tempN_max) and critical (tempN_crit)
// thresholds they report. A device without one has no sensors.

#include <cmath>
#include <string>
#include <vector>

#include "engine/storage/storage_stack.h"

namespace velmora {

struct DriveSensor {
    std::string label;      // "nvme0n1 Composite", "sda temp1"
    std::string inputPath;  // the millidegree reading
    double warningCelsius = NAN;
    double criticalCelsius = NAN;
};

// The sensors of the given block devices ("nvme0n1", "sda"), device by
// device, each hwmon's in the order of its tempN files.
std::vector<DriveSensor> driveSensors(const std::vector<std::string>& devices,
                                      const SystemRoot& root = {});

// The sensor's reading now in °C; NaN when it cannot be read.
double readCelsius(const DriveSensor& sensor);

}  // namespace velmora
