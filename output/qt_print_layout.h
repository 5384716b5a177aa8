// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Where and in which font the report's lines go on a printed page, in the
// printer's device pixels.

#include <QFont>
#include <string>
#include <vector>

class QPaintDevice;

namespace velmora {

struct PrintLayout {
    int linePitchPx = 0;  // height + leading of the device's default font
    int marginPx = 0;     // printable width / 20, left and top
    int ascentPx = 0;     // of the print font: a line's top to its baseline
    QFont font;           // the fixed-pitch Gothic face, cell height = line pitch
};

PrintLayout makePrintLayout(const QPaintDevice& printer);

// The lines of a CR LF text: each line is the text before a CR LF; whatever
// follows the last CR LF is no line.
std::vector<std::string> splitCrLfLines(const std::string& text);

}  // namespace velmora
