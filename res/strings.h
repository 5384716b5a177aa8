// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The program's string table, looked up by resource id.

#include <QString>

#include "res/icons.h"  // callers that load strings usually load icons as well

namespace velmora {

inline constexpr int kStringAboutMenu = 101;
inline constexpr int kStringHintDrive = 1000;
inline constexpr int kStringHintSize = 1001;
inline constexpr int kStringHintCopySize = 1002;

// The text of string `id` in the installed translation (as written here
// without one); an empty string for an id the table does not hold.
QString loadResourceString(int id);

}  // namespace velmora
