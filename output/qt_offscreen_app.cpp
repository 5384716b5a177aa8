// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/qt_offscreen_app.h"

namespace velmora {

// Creates an application only when the process has none; the caller owns it and must keep it while
// drawing.
std::unique_ptr<QGuiApplication> offscreenAppIfNone()
{
    if (QGuiApplication::instance()) return nullptr;
    // Static because QGuiApplication keeps referring to argc and argv after this returns.
    static int argc = 3;
    static char name[] = "velmora-cli";
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platformOption, offscreen, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace velmora
