// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/window_palette.h"

namespace velmora {

// Judges the desktop's palette dark or light by comparing window and text lightness, picks the
// colour set from that, and derives the palettes for windows and radio buttons. The radio palette
// starts from the window's one, so that has to be built first. Both builders hand their input back
// unchanged unless `colours.dark` is set.
bool isDarkPalette(const QPalette& palette)
{
    // Strictly darker: equal lightness counts as light. A window at 30 with text at 236 is dark.
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

WindowColours windowColoursFor(const QPalette& desktop)
{
    return isDarkPalette(desktop) ? darkWindowColours() : lightWindowColours();
}

QPalette windowPaletteFor(const WindowColours& colours, const QPalette& desktop)
{
    if (!colours.dark) return desktop;
    const QColor text(232, 240, 240);
    const QColor greyText(128, 140, 146);
    // Starting from a copy keeps the desktop's colour for any role not listed below.
    QPalette palette(desktop);
    const struct {
        QPalette::ColorRole role;
        QColor colour;
    } roles[] = {
        {QPalette::Window, colours.background},
        {QPalette::WindowText, text},
        {QPalette::Base, QColor(34, 46, 52)},
        {QPalette::AlternateBase, QColor(40, 54, 60)},
        {QPalette::Text, text},
        {QPalette::PlaceholderText, greyText},
        {QPalette::Button, colours.iconFace},
        {QPalette::ButtonText, text},
        {QPalette::BrightText, Qt::white},
        {QPalette::Light, QColor(96, 120, 150)},
        {QPalette::Midlight, QColor(70, 92, 120)},
        {QPalette::Mid, QColor(40, 52, 60)},
        {QPalette::Dark, QColor(14, 20, 24)},
        {QPalette::Shadow, QColor(0, 0, 0)},
        {QPalette::Highlight, QColor(60, 110, 190)},
        {QPalette::HighlightedText, Qt::white},
        {QPalette::ToolTipBase, QColor(255, 255, 212)},
        {QPalette::ToolTipText, Qt::black},
    };
    for (const auto& entry : roles) palette.setColor(entry.role, entry.colour);
    // Has to follow the loop: setColor without a group sets the disabled group too, and would
    // overwrite this grey.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, greyText);
    return palette;
}

QPalette radioPaletteFor(const WindowColours& colours, const QPalette& window)
{
    if (!colours.dark) return window;
    QPalette palette(window);
    palette.setColor(QPalette::Window, QColor(150, 170, 180));  // the edge: this, darker
    palette.setColor(QPalette::Base, QColor(64, 84, 94));
    // After the general Base for the same reason, so a disabled circle stays duller than an
    // enabled one.
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(44, 58, 66));
    return palette;
}

}  // namespace velmora
