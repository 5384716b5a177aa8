// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner's --list-drives --json: each drive with its storage.

#include <string>

#include "cli/drive_choices.h"
#include "engine/storage/storage_stack.h"

namespace velmora {

std::string driveListJson(const DriveChoices& choices, const SystemRoot& root = {});

}  // namespace velmora
