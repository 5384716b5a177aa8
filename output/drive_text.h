// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A run's drives and conditions in words, the same for the runner's lines
// and any window that shows them: the identity, the health with its
// warnings, what the drive's own counter proved of the run's writes, and the
// conditions the run met. Sizes of drives in decimal units, as drives are sold.

#include <string>
#include <vector>

#include "engine/run/run_end.h"

namespace velmora {

// "1.00 TB", "512.1 GB", "980 MB".
std::string driveBytesText(uint64_t bytes);
// "nvme0n1: Samsung SSD 980, serial #3fa9c2e10b4d5e6f, firmware 1B4QFXO7,
// 1.00 TB, NVMe, PCIe 3.0 x4": the serial itself where it was kept, else its hash.
std::string identityText(const DriveIdentity& identity);
// "passed; 3 % used; 12.3 TB written, 10.1 TB read; 1234 power-on hours;
// ... (udisks2, NVMe)", or why it cannot be read.
std::string healthText(const DriveHealth& health);
// "Spare below threshold; Media errors: 12"; "" for none.
std::string warningsText(const DriveHealth& health);
// What the drive's own counter said of the run's writes.
std::string proofText(const DriveWriteProof& proof);
// "42 % full (25-75 %); discard: mount option discard=async, granularity
// 4096 bytes; fstrim.timer last ran 2026-05-01; write cache: write back;
// work file: fresh blocks".
std::string conditionsText(const RunConditions& conditions);

// Every line of the above for a run: per drive "drive", "health",
// "warnings" (where any), "drive-side proof" (where read), then
// "conditions", each "label: text".
std::vector<std::string> driveFactLines(const RunEnd& end);

}  // namespace velmora
