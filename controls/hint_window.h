// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The hint window: a small frameless box that shows a registered widget's
// hint text near the pointer after a delay and hides it after a while.

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "controls/timer_tip_waits.h"

namespace velmora {

// What the hint window waits with. The program leaves the default; a test
// holds the waits and ends them when it chooses.
struct HintWindowOptions {
    TipWaits* waits = nullptr;  // else two Qt timers
};

class HintWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kDefaultBackgroundRgb = 0xFFFFFFD4;  // RGB(255, 255, 212)
    static constexpr int kDefaultDisplayTimeSec = 5;
    static constexpr int kDefaultShowDelayMs = 500;
    static constexpr int kFontCellHeightPx = 14;  // ascent + descent

    // What a test needs to see of the window's state.
    struct State {
        QWidget* currentTool;
        QString hintText;
        QColor textColour;
        bool hideTimerActive;
        int hideTimerMs;
        bool showTimerActive;
        int showTimerMs;
    };

    explicit HintWindow(HintWindowOptions options = {});
    ~HintWindow() override;

    void setBackgroundColor(QColor colour) { m_backgroundColour = colour; }
    void setFrameColor(QColor colour) { m_frameColour = colour; }

    // Makes the window a pop-up owned by `owner` and starts watching the
    // application's pointer, click and key events. Without an owner it stays
    // an idle top-level window.
    void attachTo(QWidget* owner);

    // A negative time or delay selects the default. Registering a widget again
    // replaces its record. The first form takes the text from the string table.
    void addTool(QWidget* tool, int stringId, QColor colour, int displayTimeSec, int showDelayMs);
    void addTool(QWidget* tool, const QString& text, QColor colour, int displayTimeSec,
                 int showDelayMs);

    // Reacts to one event delivered to `receiver`; never consumes it.
    void relayEvent(QObject* receiver, QEvent* event);

    // Hides the window and stops both timers, also for a hint still waiting to show.
    void hideTip();

    State currentState() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct HintRecord {
        QString text;
        QColor colour;
        int displayTimeSec;
        int showDelayMs;
    };

    void pointerStep(QWidget* target, QPoint globalPos);
    // Sizes and places the window for the current text near the global point
    // and starts both waits; does not show it.
    void showAt(int x, int y, int displayTimeSec, int showDelayMs);
    void onWaitEnded(TipWaits::Wait wait);
    void onDisplayTimeEnded();
    void stopAndHide();
    void dropCurrentHint();
    void onShowDelayEnded();
    bool isOverCurrentTool(QPoint globalPos) const;
    QRect placeFor(QPoint point, QSize size) const;

    TimerTipWaits m_timerWaits;
    TipWaits* m_waits;
    QPointer<QWidget> m_owner;
    QHash<QWidget*, HintRecord> m_tools;
    QWidget* m_currentTool = nullptr;
    QColor m_backgroundColour{QColor::fromRgb(kDefaultBackgroundRgb)};
    QColor m_frameColour{Qt::black};
    QColor m_textColour{Qt::black};
    QString m_hintText;
};

}  // namespace velmora
