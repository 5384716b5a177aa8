// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The program's icons: 128 the application, 130 print, 131 copy, 132 version,
// 133 queue depth.

#include <QIcon>
#include <QPixmap>

namespace velmora {

inline constexpr int kIconApp = 128;
inline constexpr int kIconPrint = 130;
inline constexpr int kIconCopy = 131;
inline constexpr int kIconVersion = 132;
inline constexpr int kIconDepth = 133;

// Icon `id` at sizePx x sizePx pixels: the drawn image of that size, else the
// nearest larger one scaled down (or the largest scaled up without smoothing).
// A null pixmap for an unknown id or a size below 1.
QPixmap loadResourceIcon(int id, int sizePx);

// The application icon with all its drawn sizes, for window icons.
QIcon loadAppIcon();

}  // namespace velmora
