// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "controls/score_button.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

#include "controls/digit_strip.h"
#include "controls/score_accessible.h"

namespace velmora {

namespace {

// Paints a score button, a coloured caption band above a row of digit cells, from state that its
// setters store. setValue, setPair and setColor repaint at once, while setStale, setCacheMark and
// setRunning schedule a repaint if the flag changed. setCaption, setBlank and setDecimals request
// no paint, so calling them before setValue lets its repaint show them. Changes of caption or
// figure are announced through ScoreAccessible::notifyChanged after the new state is stored, since
// it and its listeners read the button back.
constexpr int kBandHeightPx = 15;
constexpr qreal kStaleOpacity = 0.35;
constexpr int kPointSizePx = 3;

// The darkest colour of the digit 8's cell: what its segments are drawn in.
QColor segmentColour()
{
    static const QColor colour = [] {
        const QImage cell = digitStrip().copy(digitCellRect(8));
        QColor darkest = Qt::black;
        // One above the highest lightness, 255, so the first pixel is always taken.
        int lightness = 256;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x) {
                const QColor pixel = cell.pixelColor(x, y);
                if (pixel.lightness() < lightness) lightness = pixel.lightness(), darkest = pixel;
            }
        return darkest;
    }();
    return colour;
}

// A dotted rectangle over the band, every other pixel inverted, as an XOR of
// the freshly filled band would leave it.
void drawFocusDots(QPainter& painter, const QRect& rect, QColor band)
{
    const QColor inverted(255 - band.red(), 255 - band.green(), 255 - band.blue());
    const auto dot = [&](int x, int y) {
        if ((x + y) % 2 == 0) painter.fillRect(x, y, 1, 1, inverted);
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        dot(x, rect.top());
        dot(x, rect.bottom());
    }
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        dot(rect.left(), y);
        dot(rect.right(), y);
    }
}

// Amber with a black edge and a black "!": it reads on the light and on the
// dark bands alike, and apart from the red of a disabled band.
void drawCacheMark(QPainter& painter, const QRect& band)
{
    // In a band 100 pixels wide at the origin, right is 96: the base runs from 85 to 96, the tip
    // sits at 90.5, and the one-pixel strokes of the "!" start at 90, centred under it.
    const qreal right = band.right() - 3;
    const QPolygonF sign{QPointF(right - 11, band.bottom() - 1), QPointF(right, band.bottom() - 1),
                         QPointF(right - 5.5, band.top() + 1)};
    // The pen must come back unchanged: drawRunningMark, called next, takes its colour from it.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(255, 176, 0));
    painter.drawPolygon(sign);
    painter.fillRect(QRectF(right - 6, band.top() + 5, 1, 5), Qt::black);
    painter.fillRect(QRectF(right - 6, band.bottom() - 3, 1, 1), Qt::black);
    painter.restore();
}

// A filled pointer in the caption's colour before the caption.
void drawRunningMark(QPainter& painter, const QRect& band)
{
    const qreal left = band.left() + 4;
    const QPolygonF pointer{QPointF(left, band.top() + 3), QPointF(left, band.bottom() - 2),
                            QPointF(left + 6, (band.top() + band.bottom() + 1) / 2.0)};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Read before NoPen replaces the pen. The caller must have set the caption's pen, as
    // paintEvent does.
    const QColor colour = painter.pen().color();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(pointer);
    painter.restore();
}

}  // namespace

ScoreButton::ScoreButton(QWidget* parent, ScoreButtonOptions options)
    : OwnerDrawnButton(parent), m_options(options)
{
    ScoreAccessible::installFactory();
}

void ScoreButton::setCaption(const QString& caption)
{
    storeCaption(caption);
    ScoreAccessible::notifyChanged(this, true, m_options.events);
}

void ScoreButton::setUnitText(const QString& unit)
{
    m_unit = unit;
    ScoreAccessible::notifyChanged(this, false, m_options.events);
}

QString ScoreButton::figureText() const
{
    if (isBlank()) return QString();
    // A value of 160 with three decimals is 160 / 1000, written "0.160"; with none, 730 stays
    // "730".
    const QString figure =
        m_decimals == 0 ? QString::number(getValue())
                        : QString::number(getValue() / std::pow(10.0, m_decimals), 'f', m_decimals);
    return m_unit.isEmpty() ? figure : figure + QLatin1Char(' ') + m_unit;
}

void ScoreButton::setValue(int32_t value)
{
    m_value = value;
    // repaint() paints a visible button before it returns, so the new figure shows even if the
    // caller does not get back to the event loop soon.
    repaint();
    // A blank button shows no figure, so a new value goes unannounced until setBlank reports the
    // change.
    if (!isBlank()) ScoreAccessible::notifyChanged(this, false, m_options.events);
}

int32_t ScoreButton::getValue() const
{
    return m_value;
}

void ScoreButton::setPair(int32_t first, int32_t second)
{
    m_first = first;
    m_second = second;
    repaint();
}

void ScoreButton::getPair(int32_t* first, int32_t* second) const
{
    if (first) *first = m_first;
    if (second) *second = m_second;
}

QColor ScoreButton::setColor(QColor bandColour)
{
    const QRgb previous = m_bandRgb;
    // rgb() drops the alpha, so a translucent colour is kept, and later handed back, as opaque.
    m_bandRgb = bandColour.rgb();
    repaint();
    return QColor::fromRgb(previous);
}

void ScoreButton::setBlank(int blank)
{
    m_blank = blank;
    ScoreAccessible::notifyChanged(this, false, m_options.events);
}

void ScoreButton::setDecimals(int decimals)
{
    // Out-of-range counts are pulled in, 5 to 3 and -1 to 0, since paintEvent derives cell indexes
    // from this.
    m_decimals = std::clamp(decimals, 0, 3);
}

void ScoreButton::setStale(bool stale)
{
    if (m_stale == stale) return;
    m_stale = stale;
    update();
}

void ScoreButton::setCacheMark(bool marked)
{
    if (m_cacheMark == marked) return;
    m_cacheMark = marked;
    update();
}

void ScoreButton::setRunning(bool running)
{
    if (m_running == running) return;
    m_running = running;
    update();
}

QSize ScoreButton::sizeHint() const
{
    return QSize(kWidthPx, kHeightPx);
}

void ScoreButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect face = rect();
    const bool pressed = isDown();
    const QColor band = QColor::fromRgb(m_bandRgb);

    painter.fillRect(QRect(face.left(), face.top(), face.width(), kBandHeightPx), band);
    paintBevel(painter);
    if (!pressed && hasFocus()) {
        // In a face 100 wide this covers columns 1 to 97 and rows 1 to 13, inside the bevel's
        // frame.
        drawFocusDots(painter,
                      QRect(face.left() + 1, face.top() + 1, face.width() - 3, kBandHeightPx - 2),
                      band);
    }

    // Pressed, the caption, marks, digits and point all move by one pixel together.
    const QPoint content = face.topLeft() + (pressed ? QPoint(1, 1) : QPoint(0, 0));
    painter.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
    painter.drawText(QRect(content, QSize(face.width(), kBandHeightPx)),
                     Qt::AlignCenter | Qt::TextSingleLine, caption());

    if (m_cacheMark) drawCacheMark(painter, QRect(content, QSize(face.width(), kBandHeightPx)));
    if (m_running) drawRunningMark(painter, QRect(content, QSize(face.width(), kBandHeightPx)));

    // Set after the band, caption and marks are drawn, so only the digits and the point fade.
    if (m_stale) painter.setOpacity(kStaleOpacity);
    // For 160 with three decimals the last four cells are blank, 1, 6, 0; the loop turns the blank
    // into 0, and the point after it makes 0.160.
    std::array<int, kDigitCells> cells = scoreCells(m_value, m_blank != 0);
    // A fraction shows its leading zeros: 0.16 is "0.160", not ".160".
    for (int i = kDigitCells - 1 - m_decimals; m_blank == 0 && i < kDigitCells; ++i)
        if (cells[static_cast<size_t>(i)] == kBlankDigitCell) cells[static_cast<size_t>(i)] = 0;
    // Whole scales copy the strip's pixels; fractional ones take cells drawn for them.
    const qreal scale = painter.deviceTransform().m11();  // the screen's scale, or a render's
    const bool wholeScale = scale == std::floor(scale);
    for (int i = 0; i < kDigitCells; ++i) {
        const QRect target(content.x() + 1 + kDigitCellWidth * i, content.y() + kBandHeightPx,
                           kDigitCellWidth, kDigitCellHeight);
        if (wholeScale) painter.drawImage(target, digitStrip(), digitCellRect(cells[i]));
        else painter.drawImage(target.topLeft(), digitCellAtScale(cells[i], scale));
    }
    if (m_decimals > 0 && m_blank == 0) {
        // The point sits low in the gap after the cell before the decimals,
        // clear of both digits, in the segments' colour.
        const int cell = kDigitCells - 1 - m_decimals;
        // With three decimals, cell is the fourth from the end. The dot starts two pixels before
        // the next cell, so it covers this cell's last two columns and the next one's first.
        const QRect dot(content.x() + 1 + kDigitCellWidth * (cell + 1) - 2,
                        content.y() + kBandHeightPx + kDigitCellHeight - kPointSizePx - 1,
                        kPointSizePx, kPointSizePx);
        painter.fillRect(dot, segmentColour());
    }
}

}  // namespace velmora
