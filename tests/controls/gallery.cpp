// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Shows every control in its typical states, for checking them by eye
// (for example under Xvfb with a screenshot). Quits after the given number of
// milliseconds when one is passed.

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include "controls/hint_window.h"
#include "controls/icon_button.h"
#include "controls/score_button.h"
#include "res/fonts.h"
#include "res/strings.h"

using namespace velmora;

namespace {

// Opens one window with the icon buttons in a row at the top, score buttons in a grid below them,
// then the application icon in three sizes and a label with a hint. The helpers place children
// that the window owns, and main() gives some of them a special state. Timers then move the
// pointer onto the label and, if asked, end the program.
class Background : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor(242, 255, 255));
    }
};

// Returns the button, which the parent owns, so the caller can add a state such as blank, pressed
// or focused.
ScoreButton* addScore(QWidget* parent, int x, int y, const char* caption, int32_t value,
                      QColor band)
{
    auto* button = new ScoreButton(parent);
    button->setGeometry(x, y, ScoreButton::kWidthPx, ScoreButton::kHeightPx);
    button->setCaption(caption);
    button->setColor(band);
    button->setValue(value);
    return button;
}

void addIconButtons(QWidget* parent)
{
    const struct {
        const char* caption;
        int iconId;
    } buttons[] = {{"Print", kIconPrint},
                   {"Copy", kIconCopy},
                   {"Version", kIconVersion},
                   {"Depth", kIconDepth}};
    int x = 0;
    for (const auto& b : buttons) {
        auto* button = new IconButton(parent);
        button->setGeometry(x, 0, 68, 24);
        button->setCaptionIcon(b.caption, loadResourceIcon(b.iconId, 16));
        x += 68;
    }
}

void addAppIcons(QWidget* parent, int x, int y)
{
    // Each step moves on by the icon's own size plus a gap of 8: from x = 10 the icons land at 10,
    // 34 and 74.
    for (int sizePx : {16, 32, 48}) {
        auto* label = new QLabel(parent);
        label->setPixmap(loadResourceIcon(kIconApp, sizePx));
        label->setGeometry(x, y, sizePx, sizePx);
        x += sizePx + 8;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setFont(gothicUiFont(9));
    Background window;
    window.setWindowTitle("VELMORA controls");
    window.setWindowIcon(loadAppIcon());
    window.setGeometry(40, 40, 640, 260);
    addIconButtons(&window);

    const QColor composite(192, 213, 255), single(212, 233, 255);
    addScore(&window, 10, 37, "ALL", 0, composite)->setBlank(1);
    addScore(&window, 10, 87, "ReadWrite", 1185000, composite);
    addScore(&window, 138, 87, "Read", 2370000, single);
    addScore(&window, 266, 87, "Write", 1234567, single)->setDown(true);
    ScoreButton* focused = addScore(&window, 394, 87, "Random Read", 45678, single);
    addScore(&window, 10, 137, "Copy", 0, QColor(192, 113, 155));
    addScore(&window, 138, 137, "2K", 9876, QColor(112, 133, 155));
    addScore(&window, 266, 137, "32K", -5, single);
    addScore(&window, 394, 137, "Variable", 99999999, single);
    addAppIcons(&window, 10, 190);

    auto* hintTarget = new QLabel("hint target", &window);
    hintTarget->setGeometry(230, 200, 100, 24);
    // Declared after the window so that it is destroyed first; a window destroyed earlier would
    // try to delete a child that lives on the stack.
    HintWindow tip;
    tip.attachTo(&window);
    tip.addTool(hintTarget, kStringHintSize, Qt::black, -1, -1);

    window.show();
    window.activateWindow();
    focused->setFocus();
    // The half second lets the window reach its place on the screen before the label's position is
    // mapped to global coordinates.
    QTimer::singleShot(500, [&] {
        // Put the pointer on the registered label so the hint shows as it would for a user.
        QCursor::setPos(hintTarget->mapToGlobal(QPoint(20, 8)));
    });
    // An argument of 3000 quits after three seconds. Text that is not a number converts to 0 and
    // quits as soon as the event loop runs.
    if (argc > 1) QTimer::singleShot(QString(argv[1]).toInt(), &app, &QApplication::quit);
    return app.exec();
}
