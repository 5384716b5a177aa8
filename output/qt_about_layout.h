// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Sizes, places and texts of the about box, in device-independent pixels.

#include <QCoreApplication>
#include <QRect>
#include <QSize>

namespace velmora::about_layout {

// The caption and the notice go through the about box's translation; the
// notice is the report's kMakersNotice, which the report keeps untranslated.
inline constexpr const char* kCaption =
    QT_TRANSLATE_NOOP("velmora::AboutDialog", "バージョン情報 VELMORA");
inline constexpr const char* kNoticeText =
    QT_TRANSLATE_NOOP("velmora::AboutDialog", "Copyright (C) 2026 The VELMORA developers");
inline constexpr const char* kVersionPrefix = "VELMORA Version ";  // then the version
inline constexpr const char* kOkText = "OK";
inline constexpr int kFontPointSize = 9;
inline constexpr int kIconSizePx = 32;

inline constexpr QSize kDialogSize{353, 83};
inline constexpr QRect kIconRect{17, 26, 32, 32};
inline constexpr QRect kVersionRect{60, 13, 179, 16};
inline constexpr QRect kNoticeRect{60, 35, 280, 32};
inline constexpr QRect kOkRect{267, 10, 75, 24};

}  // namespace velmora::about_layout
