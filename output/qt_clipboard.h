// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Puts the report text on the system clipboard.

#include <string>

namespace velmora {

// Offers the report as plain UTF-8 text (the bytes of reportText, no
// terminating zero byte). Shows nothing, whatever the clipboard does.
void placeReportOnClipboard(const std::string& reportText);

}  // namespace velmora
