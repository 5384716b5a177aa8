#pragma once
// The warning box shown when a print job cannot start, and a hook that lets
// tests see it being shown without a modal box.

#include <memory>

class QMessageBox;
class QWidget;

namespace velmora {

inline constexpr const char* kStartDocErrorText = "Error :StartDoc";
inline constexpr const char* kProgramTitle = "VELMORA";

// The box itself: warning icon, OK button, the program's title; not shown.
std::unique_ptr<QMessageBox> MakeStartDocErrorBox(QWidget* parent);

// Shows the box modally over parent (or through the replacement below).
void ShowStartDocError(QWidget* parent);

using StartDocErrorShower = void (*)(QWidget* parent);
// Replaces how ShowStartDocError shows the box; nullptr brings back the real
// box. Returns the replacement that was in force (nullptr for the real box).
StartDocErrorShower SetStartDocErrorShowerForTests(StartDocErrorShower shower);

}  // namespace velmora
