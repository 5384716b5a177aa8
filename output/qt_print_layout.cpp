// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/qt_print_layout.h"

#include <QFontMetrics>
#include <QPaintDevice>

#include "res/fonts.h"

namespace velmora {
namespace {

// Works out line pitch, margin and font for a printed page, and splits the report into the lines
// to put there. The metrics are taken against the printer, so they follow its resolution; the
// pitch comes first because the font is then fitted to it.
constexpr int kMarginDivisor = 20;

QFont makePrintFont()
{
    QFont font = gothicFixedFont();
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setKerning(false);
    return font;
}

}  // namespace

PrintLayout makePrintLayout(const QPaintDevice& printer)
{
    const QFontMetrics defaultMetrics(QFont(), &printer);
    PrintLayout layout;
    layout.linePitchPx = defaultMetrics.height() + defaultMetrics.leading();
    layout.marginPx = printer.width() / kMarginDivisor;
    layout.font = fontOfCellHeight(makePrintFont(), layout.linePitchPx, &printer);
    layout.ascentPx = QFontMetrics(layout.font, &printer).ascent();
    return layout;
}

std::vector<std::string> splitCrLfLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    // "a\r\n\r\nb" gives "a" and an empty line; "b" has no CR LF after it and is dropped.
    for (auto end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace velmora
