// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "res/fonts.h"

#include <QFontMetrics>

namespace velmora {

// Builds Qt font requests for the two Gothic faces, with style hints that guide the substitute
// when a family is not installed, and fits a font to a cell height.
QFont gothicUiFont(int pointSize)
{
    QFont font(QStringLiteral("IPAPGothic"), pointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont gothicFixedFont()
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

QFont fontOfCellHeight(QFont font, int cellHeightPx, const QPaintDevice* device)
{
    constexpr int kProbeEmPx = 1000;
    font.setPixelSize(kProbeEmPx);
    const qreal cellPerEm = QFontMetricsF(font, device).height() / kProbeEmPx;
    // At 1.15 cells per em, 16 px gives 13.9, so 14; the loop steps down if rounding made the cell
    // too tall.
    int emPx = qMax(1, qRound(cellHeightPx / cellPerEm));
    font.setPixelSize(emPx);
    while (emPx > 1 && QFontMetrics(font, device).height() > cellHeightPx)
        font.setPixelSize(--emPx);
    return font;
}

}  // namespace velmora
