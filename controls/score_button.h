// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The score button: a push button whose face is a caption band over eight
// seven-segment digit cells showing one score.

#include <QString>
#include <atomic>
#include <cstdint>

#include "controls/digit_strip.h"
#include "controls/owner_drawn_button.h"
#include "controls/score_cells.h"

namespace velmora {

class AccessibleEventSink;

// What a score button tells assistive technology through. The program leaves
// the default; a test records what the button announces.
struct ScoreButtonOptions {
    AccessibleEventSink* events = nullptr;  // else Qt's accessibility
};

class ScoreButton : public OwnerDrawnButton {
    Q_OBJECT
public:
    static constexpr int kDigitCells = kScoreDigitCells;
    static constexpr int kWidthPx = 1 + kDigitCells * kDigitCellWidth + 2;  // 123
    static constexpr int kHeightPx = 40;
    static constexpr QRgb kDefaultBandRgb = 0xFFD4E9FF;  // RGB(212, 233, 255)

    explicit ScoreButton(QWidget* parent = nullptr, ScoreButtonOptions options = {});

    // Not repainted: the caption shows at the next paint. A null string is empty.
    void setCaption(const QString& caption);
    // The setters below repaint at once: the new face has been painted when
    // they return (while the button is visible). Window thread only.
    void setValue(int32_t value);
    // Safe from any thread: a run's worker reads the score it stored.
    int32_t getValue() const;
    void setPair(int32_t first, int32_t second);
    void getPair(int32_t* first, int32_t* second) const;
    QColor setColor(QColor bandColour);  // returns the colour set before
    // Not repainted: nonzero shows blank cells from the next paint on.
    void setBlank(int blank);
    // The unit a screen reader says after the figure, e.g. "KB/s"; empty
    // leaves the bare number. Never drawn.
    void setUnitText(const QString& unit);
    // Not repainted: the last `decimals` digits of the value stand after a
    // decimal point, drawn in the cell before them (0 to 3; 0: none).
    void setDecimals(int decimals);
    int decimals() const { return m_decimals; }
    // A figure left from an earlier run: its digits are drawn faint.
    void setStale(bool stale);
    bool isStale() const { return m_stale; }
    // A figure that may not be the drive's (its cache verdict is not
    // "bypassed"): a warning sign at the band's right end.
    void setCacheMark(bool marked);
    bool hasCacheMark() const { return m_cacheMark; }
    // The test in progress: a pointer at the band's left end.
    void setRunning(bool running);
    bool isRunning() const { return m_running; }

    bool isBlank() const { return m_blank != 0; }
    // The figure with its unit as a screen reader reads it, e.g. "730 KB/s";
    // empty while the cells are blank.
    QString figureText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ScoreButtonOptions m_options;
    QString m_unit;
    std::atomic<int32_t> m_value{0};  // written on the window thread, read by a run's worker too
    int32_t m_first = 0;
    int32_t m_second = 0;
    QRgb m_bandRgb = kDefaultBandRgb;
    int32_t m_blank = 0;
    bool m_stale = false;
    bool m_cacheMark = false;
    bool m_running = false;
    int m_decimals = 0;
};

}  // namespace velmora
