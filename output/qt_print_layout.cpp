#include "output/qt_print_layout.h"

#include <QFontMetrics>
#include <QPaintDevice>

#include "res/fonts.h"

namespace velmora {
namespace {

constexpr int kMarginDivisor = 20;

QFont MakePrintFont(int pixelHeight)
{
    QFont font = GothicFixedFont();
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setKerning(false);
    font.setPixelSize(pixelHeight);
    return font;
}

// Qt sizes a font by its em; the line pitch is a cell height (ascent +
// descent), which for the Gothic faces is larger than the em. Take the
// largest em whose cell still fits in the pitch, so lines never overlap.
QFont MakeFontOfCellHeight(int cellHeightPx, const QPaintDevice& printer)
{
    constexpr int kProbeEmPx = 1000;
    const QFontMetricsF probe(MakePrintFont(kProbeEmPx), &printer);
    const qreal cellPerEm = probe.height() / kProbeEmPx;
    int emPx = qMax(1, qRound(cellHeightPx / cellPerEm));
    while (emPx > 1 && QFontMetrics(MakePrintFont(emPx), &printer).height() > cellHeightPx) --emPx;
    return MakePrintFont(emPx);
}

}  // namespace

PrintLayout MakePrintLayout(const QPaintDevice& printer)
{
    const QFontMetrics defaultMetrics(QFont(), &printer);
    PrintLayout layout;
    layout.linePitchPx = defaultMetrics.height() + defaultMetrics.leading();
    layout.marginPx = printer.width() / kMarginDivisor;
    layout.font = MakeFontOfCellHeight(layout.linePitchPx, printer);
    layout.ascentPx = QFontMetrics(layout.font, &printer).ascent();
    return layout;
}

std::vector<std::string> SplitCrLfLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (auto end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace velmora
