#pragma once
// The Japanese Gothic faces the program draws its text with.

#include <QFont>

namespace velmora {

// Proportional Gothic, for the window, the buttons and the hint window.
QFont GothicUiFont(int pointSize);

// Fixed-pitch Gothic, for text laid out in columns.
QFont GothicFixedFont();

}  // namespace velmora
