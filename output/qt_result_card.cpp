// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/qt_result_card.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include "output/qt_chart_frame.h"

namespace velmora {

namespace {

// Draws a run's result card in two passes over one layout. resultCardImage first runs CardLayout
// with no painter to learn the height, then makes an image of that height and runs it again with a
// painter. Each section takes the y where it starts and returns the y where the next begins, so an
// absent table or chart leaves no gap. Both passes must take the same branches for y, or the
// drawing would not fit the picture made for it.
constexpr qreal kMarginPx = 24;
constexpr qreal kRowPx = 22;
constexpr qreal kChartPx = 380;
constexpr qreal kLabelColumnPx = 130;

QFont cardFont(qreal pixels, bool bold = false)
{
    QFont font;
    font.setPixelSize(static_cast<int>(pixels));
    font.setBold(bold);
    return font;
}

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

struct CardLook {
    ChartColours colours;
    QColor warning;
    QColor band;  // every other row of the table
    QColor muted;
};

CardLook lookOf(bool dark)
{
    if (dark)
        return {chartColours(true), QColor(255, 140, 110), QColor(52, 52, 52),
                QColor(175, 175, 175)};
    return {chartColours(false), QColor(180, 30, 0), QColor(242, 244, 247), QColor(95, 95, 95)};
}

// Lays the card out from `top`, drawing where `painter` is given; the height it takes.
class CardLayout {
public:
    // A null painter means measuring only. `look` is kept by reference, so it must outlive the
    // layout.
    CardLayout(QPainter* painter, const CardLook& look) : m_painter(painter), m_look(look) {}

    void text(const QRectF& area, const QString& text, const QFont& font, QColor colour,
              Qt::Alignment align, bool wrap = false)
    {
        // Sections work out their positions before or after this call, never from it, so skipping
        // the drawing leaves the measured height unchanged.
        if (!m_painter) return;
        m_painter->setFont(font);
        m_painter->setPen(colour);
        m_painter->drawText(area, static_cast<int>(align.toInt()) | (wrap ? Qt::TextWordWrap : 0),
                            text);
    }

    qreal header(const ResultCard& card, qreal y)
    {
        const qreal width = kCardWidthPx - 2 * kMarginPx;
        const QFont titleFont = cardFont(22, true);
        // The title is cut in the middle when too wide, so both its start and its end stay
        // readable on the one line it has.
        text(QRectF(kMarginPx, y, width, 30),
             QFontMetricsF(titleFont).elidedText(qs(card.title), Qt::ElideMiddle, width), titleFont,
             m_look.colours.text, Qt::AlignLeft | Qt::AlignVCenter);
        text(QRectF(kMarginPx, y + 30, width, 20), qs(card.subtitle), cardFont(13),
             m_look.colours.text, Qt::AlignLeft | Qt::AlignVCenter);
        // The title's 30 px and the subtitle's 20, then 12 px of space before the next section.
        return y + 62;
    }

    qreal table(const ResultCard& card, qreal y)
    {
        if (card.headings.empty()) return y;
        const qreal width = kCardWidthPx - 2 * kMarginPx;
        // The first column gets 34 % and the others share the rest evenly. Of 912 px the first
        // takes about 310; with five headings each of the other four gets about 150.
        const qreal first = width * 0.34;
        const qreal other = (width - first) / static_cast<qreal>(card.headings.size() - 1);
        const auto cell = [&](size_t column) {
            // Cells are built at y 0 and moved down by `row`. The first is inset by 6 px on both
            // sides, the others stop 6 px short so that right-aligned figures do not touch the
            // next column.
            return column == 0
                       ? QRectF(kMarginPx + 6, 0, first - 12, kRowPx)
                       : QRectF(kMarginPx + first + (column - 1) * other, 0, other - 6, kRowPx);
        };
        const auto row = [&](const std::vector<std::string>& cells, qreal top, const QFont& font) {
            const QFontMetricsF metrics(font);
            // Cells beyond the headings are dropped, as no column was sized for them; a row with
            // fewer cells leaves its last columns blank.
            for (size_t c = 0; c < cells.size() && c < card.headings.size(); ++c) {
                const QRectF area = cell(c).translated(0, top);
                text(area, metrics.elidedText(qs(cells[c]), Qt::ElideRight, area.width()), font,
                     m_look.colours.text,
                     (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            }
        };
        row(card.headings, y, cardFont(13, true));
        y += kRowPx;
        if (m_painter) {
            m_painter->setPen(m_look.colours.grid);
            m_painter->drawLine(QPointF(kMarginPx, y), QPointF(kMarginPx + width, y));
        }
        for (size_t r = 0; r < card.rows.size(); ++r) {
            // The band is filled before the row's text, which it would otherwise cover.
            if (m_painter && r % 2 == 1)
                m_painter->fillRect(QRectF(kMarginPx, y, width, kRowPx), m_look.band);
            row(card.rows[r], y, cardFont(13));
            y += kRowPx;
        }
        return y + 16;
    }

    qreal chart(const CardChartPainter& paint, bool dark, qreal y)
    {
        if (!paint) return y;
        const QRectF area(kMarginPx, y, kCardWidthPx - 2 * kMarginPx, kChartPx);
        // The measuring pass reserves the chart's height without calling `paint`, so the chart is
        // drawn once per card. Saving and restoring keeps the moved origin, and whatever the chart
        // sets on the painter, away from the sections below.
        if (m_painter) {
            // A chart lays itself out from its area's corner.
            m_painter->save();
            m_painter->translate(area.topLeft());
            paint(*m_painter, QRectF(QPointF(0, 0), area.size()), dark);
            m_painter->restore();
        }
        return y + kChartPx + 16;
    }

    qreal facts(const ResultCard& card, qreal y)
    {
        const QFont labelFont = cardFont(13, true);
        const QFont textFont = cardFont(13);
        const QFontMetricsF metrics(textFont);
        const qreal textLeft = kMarginPx + kLabelColumnPx;
        const qreal textWidth = kCardWidthPx - kMarginPx - textLeft;
        for (const CardFact& fact : card.facts) {
            const QString body = qs(fact.text);
            // The height the wrapped text needs at this width, with 1e6 px as room enough not to
            // limit it. The minimum of 18 px keeps the label's line whole when the text is empty.
            const qreal height = std::max<qreal>(
                kRowPx - 4,
                metrics.boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::TextWordWrap, body)
                    .height());
            const QColor colour = fact.warning ? m_look.warning : m_look.colours.text;
            text(QRectF(kMarginPx, y, kLabelColumnPx - 8, kRowPx - 4), qs(fact.label), labelFont,
                 colour, Qt::AlignLeft | Qt::AlignTop);
            text(QRectF(textLeft, y, textWidth, height), body, textFont, colour,
                 Qt::AlignLeft | Qt::AlignTop, true);
            y += height + 4;
        }
        return y;
    }

    qreal footer(qreal y)
    {
        text(QRectF(kMarginPx, y + 6, kCardWidthPx - 2 * kMarginPx, 18),
             QStringLiteral("The run's whole JSON is inside this picture: velmora-cli --compare "
                            "CARD.png compares it as the JSON."),
             cardFont(11), m_look.muted, Qt::AlignLeft | Qt::AlignVCenter);
        return y + 24 + kMarginPx;
    }

    // The one place that sets the sections' order. The top margin goes in here, the bottom one in
    // `footer`.
    qreal all(const ResultCard& card, const CardChartPainter& paint, bool dark)
    {
        qreal y = header(card, kMarginPx);
        y = table(card, y);
        y = chart(paint, dark, y);
        y = facts(card, y);
        return footer(y);
    }

private:
    QPainter* m_painter;
    const CardLook& m_look;
};

}  // namespace

QImage resultCardImage(const ResultCard& card, const CardChartPainter& chart, qreal scale,
                       bool dark)
{
    const CardLook look = lookOf(dark);
    const qreal height = CardLayout(nullptr, look).all(card, chart, dark);
    // Rounded up so that a fraction of a pixel does not cut the bottom margin.
    const QSize size(kCardWidthPx, static_cast<int>(std::ceil(height)));
    QImage image(size * scale, QImage::Format_RGB32);
    // Set before the painter opens, so the layout goes on in logical pixels: at scale 2 the image
    // is 1920 pixels wide while the card still draws across 960.
    image.setDevicePixelRatio(scale);
    image.fill(look.colours.background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    CardLayout(&painter, look).all(card, chart, dark);
    return image;
}

}  // namespace velmora
