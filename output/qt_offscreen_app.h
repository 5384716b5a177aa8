// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The application Qt's drawing needs, on Qt's offscreen platform, for a
// program that draws pictures without a window (the runner's).

#include <memory>

#include <QGuiApplication>

namespace velmora {

// A new one where the process has none; else nothing, and the one there draws.
std::unique_ptr<QGuiApplication> offscreenAppIfNone();

}  // namespace velmora
