// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Keeping a run that has ended, from the runner or a window alike.

#include <string>
#include <vector>

namespace velmora {

// Keeps the run whose JSON is `runJson` with the report it showed in the
// history at storePath; a run that did not test is not kept. What the user
// should hear of: why it could not be kept ("this run was not kept: a run of
// an unknown kind ..."), a damaged history moved aside.
std::vector<std::string> keepInHistory(const std::string& storePath, const char* source,
                                       const std::string& runJson, const std::string& report);

}  // namespace velmora
