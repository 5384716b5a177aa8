// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFontInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "controls/hint_window.h"
#include "controls/tip_placement.h"
#include "controls/tip_waits.h"
#include "face_probe.h"
#include "res/strings.h"

namespace velmora::test {
namespace {

// Drives a hint window with real pointer moves, while the test decides when time passes. The
// TipWindow fixture builds an active owner with two tools and a focused plain button, attaches the
// hint window and gives it HeldWaits, whose waits run out when a test calls end(). A typical test
// moves the pointer onto a tool, reads currentState() to see what is scheduled, ends the show
// delay or the display time and checks whether the box is visible. One test uses Qt timers
// instead, and the placement test calls placeHintBox() without any window.
const QString kDriveHint = QStringLiteral("Drive hint");
const QString kSizeHint = QStringLiteral("Size hint, a little longer");

// Waits that run only in the test's time: started and stopped by the window,
// ended by the test.
class HeldWaits : public TipWaits {
public:
    void setOnEnd(std::function<void(Wait)> onEnd) override { m_onEnd = std::move(onEnd); }
    // Starting a wait that already runs just overwrites its length, so lengthMs() gives the latest
    // one.
    void start(Wait wait, int ms) override
    {
        m_active[wait] = true;
        m_ms[wait] = ms;
    }
    // The length is kept, so lengthMs() still answers for a stopped wait.
    void stop(Wait wait) override { m_active[wait] = false; }
    bool isActive(Wait wait) const override { return m_active[wait]; }
    int lengthMs(Wait wait) const override { return m_ms[wait]; }

    // Runs out a started wait now, as its timer would; a stopped one stays stopped.
    void end(Wait wait)
    {
        // This makes end() harmless on a wait that is not running, so tests can call it to tidy
        // up, or to prove that the window has stopped the wait.
        if (!m_active[wait]) return;
        // Cleared before the callback runs, so the callback sees the wait as over and may start it
        // again without that start being undone here.
        m_active[wait] = false;
        m_onEnd(wait);
    }

private:
    std::function<void(Wait)> m_onEnd;
    bool m_active[2] = {false, false};
    int m_ms[2] = {0, 0};
};

// A dialog with two registered tools, a plain button holding the focus and the
// pointer parked outside every window. The pointer is moved with QCursor::setPos,
// which makes the platform deliver real enter, leave and move events.
class TipWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Parked before the owner is shown, so a pointer position left by an earlier test cannot
        // enter a tool during setup.
        movePointerTo(kOutside);
        m_owner.setGeometry(100, 100, 400, 300);
        m_tool1 = makeTool(QRect(10, 10, 90, 24));
        m_tool2 = makeTool(QRect(10, 40, 90, 24));
        m_plain = new QPushButton("OK", &m_owner);
        m_plain->setGeometry(10, 80, 90, 24);
        // The window must be active before setFocus(), because QApplication::focusWidget() reports
        // a widget only once its window has the focus.
        ASSERT_TRUE(showActive(m_owner));
        m_plain->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), m_plain);

        m_tip.setBackgroundColor(QColor(255, 255, 212));
        m_tip.setFrameColor(Qt::black);
        m_tip.attachTo(&m_owner);
        ASSERT_EQ(m_tip.parentWidget(), &m_owner);
        // The two -1 arguments ask for the default times, which the tests below expect to be 5000
        // ms of display and a 500 ms show delay.
        m_tip.addTool(m_tool1, kDriveHint, Qt::black, -1, -1);
        m_tip.addTool(m_tool2, kSizeHint, Qt::blue, -1, -1);
    }

    // Called before the owner is shown, so the new child appears together with it and needs no
    // show() of its own.
    QFrame* makeTool(QRect geometry)
    {
        auto* tool = new QFrame(&m_owner);
        tool->setGeometry(geometry);
        return tool;
    }

    static void movePointerTo(QPoint global)
    {
        QCursor::setPos(global);
        // Handles the enter, leave and move events now, so the caller can check their effect on
        // its next line.
        QCoreApplication::processEvents();
    }

    // Returns the global point because the hint box is expected at a fixed offset from the place
    // where the pointer entered.
    static QPoint movePointer(QWidget* widget, QPoint local)
    {
        const QPoint global = widget->mapToGlobal(local);
        movePointerTo(global);
        return global;
    }

    QSize expectedSize(const QString& text) const
    {
        return QFontMetrics(m_tip.font()).size(0, text) + QSize(10, 4);
    }

    // Enters tool1 and ends the show delay at once.
    void showDriveHint()
    {
        movePointer(m_tool1, QPoint(5, 5));
        m_waits.end(TipWaits::kShowDelay);
        ASSERT_TRUE(m_tip.isVisible());
    }

    // The owner covers x from 100 to 499 and y from 100 to 399, so this point lies beyond it.
    static constexpr QPoint kOutside{760, 570};

    QWidget m_owner;
    HeldWaits m_waits;
    // Declared after the owner and the waits so that it is destroyed before both: it becomes the
    // owner's child, and it uses the waits through a plain pointer.
    HintWindow m_tip{HintWindowOptions{&m_waits}};
    QFrame* m_tool1 = nullptr;
    QFrame* m_tool2 = nullptr;
    QPushButton* m_plain = nullptr;
};

// The hint font's cell (ascent + descent) is 14 pixels: the largest em whose
// cell fits, so a one-line hint box is 14 + 4 pixels high.
TEST_F(TipWindow, UsesTheProportionalGothicFaceWithAFourteenPixelCellAndNeverTakesFocus)
{
    EXPECT_EQ(QFontInfo(m_tip.font()).family(), "IPAPGothic");
    EXPECT_EQ(QFontMetrics(m_tip.font()).height(), 14);
    QFont largerEm = m_tip.font();
    largerEm.setPixelSize(m_tip.font().pixelSize() + 1);
    EXPECT_GT(QFontMetrics(largerEm).height(), 14);
    showDriveHint();
    EXPECT_EQ(m_tip.height(), 18);
    // Gives a change of activation or focus caused by showing the hint the chance to arrive before
    // the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &m_owner);
    EXPECT_EQ(QApplication::focusWidget(), m_plain);
    EXPECT_TRUE(m_tip.isWindow());
    EXPECT_TRUE(m_tip.windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

TEST_F(TipWindow, EnteringAToolSchedulesItsHintBesideTheEntryPointWithTheDefaultTimes)
{
    // With the owner at (100, 100) and the tool at (10, 10) inside it, the pointer enters at
    // global (115, 117), and the box belongs at (125, 127).
    const QPoint entry = movePointer(m_tool1, QPoint(5, 7));
    const HintWindow::State state = m_tip.currentState();
    EXPECT_EQ(state.currentTool, m_tool1);
    EXPECT_EQ(state.hintText, kDriveHint);
    EXPECT_TRUE(state.showTimerActive);
    EXPECT_EQ(state.showTimerMs, 500);
    // The display time is already running while the show delay still waits: both start on entry.
    EXPECT_TRUE(state.hideTimerActive);
    EXPECT_EQ(state.hideTimerMs, 5000);
    EXPECT_FALSE(m_tip.isVisible()) << "placed, not shown, until the show delay has passed";
    EXPECT_EQ(m_tip.geometry(), QRect(entry + QPoint(10, 10), expectedSize(kDriveHint)));

    m_waits.end(TipWaits::kShowDelay);
    EXPECT_TRUE(m_tip.isVisible());
    EXPECT_FALSE(m_tip.currentState().showTimerActive);
    m_waits.end(TipWaits::kDisplayTime);
    EXPECT_FALSE(m_tip.isVisible());
    EXPECT_FALSE(m_tip.currentState().hideTimerActive);
    EXPECT_EQ(m_tip.currentState().currentTool, m_tool1) << "the tool stays current after hiding";
}

TEST_F(TipWindow, OnTheEventLoopTheHintShowsAfterItsDelayHidesAfterItsTimeAndStaysAway)
{
    HintWindow live;  // waits on Qt timers
    live.attachTo(&m_owner);
    // The display time is given in seconds and the show delay in milliseconds: shown after 150 ms,
    // for 1 second. The fixture's own hint window also has this tool, but its waits are held, so
    // it stays hidden.
    live.addTool(m_tool1, kDriveHint, Qt::black, 1, 150);
    const QPoint entry = movePointer(m_tool1, QPoint(20, 5));
    EXPECT_FALSE(live.isVisible());
    // The 5000 is only an upper limit for slow machines; the wait returns as soon as the hint is
    // visible.
    ASSERT_TRUE(QTest::qWaitFor([&] { return live.isVisible(); }, 5000));
    EXPECT_EQ(live.pos(), entry + QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !live.isVisible(); }, 10000));

    movePointer(m_tool1, QPoint(40, 12));
    movePointer(m_tool1, QPoint(60, 8));
    // Well past the 150 ms delay, so a hint wrongly scheduled by the two moves would have shown by
    // now.
    QTest::qWait(400);
    EXPECT_FALSE(live.isVisible()) << "no new hint while the pointer stays on the tool";
    EXPECT_FALSE(live.currentState().showTimerActive);
}

TEST_F(TipWindow, MovingInsideAToolNeitherMovesNorRestartsTheHint)
{
    showDriveHint();
    const QRect placed = m_tip.geometry();
    movePointer(m_tool1, QPoint(70, 15));
    EXPECT_TRUE(m_tip.isVisible());
    EXPECT_EQ(m_tip.geometry(), placed);
    EXPECT_FALSE(m_tip.currentState().showTimerActive);
}

TEST_F(TipWindow, ClicksAndKeyPressesHideAVisibleHintAtOnce)
{
    const struct {
        const char* name;
        std::function<void(QWidget*)> send;
        bool hides;
    } cases[] = {
        {"left press",
         [](QWidget* w) {
             QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(w, &e);
         },
         true},
        {"right press",
         [](QWidget* w) {
             QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)),
                           Qt::RightButton, Qt::RightButton, Qt::NoModifier);
             QCoreApplication::sendEvent(w, &e);
         },
         true},
        {"non-client press",
         [](QWidget* w) {
             QMouseEvent e(QEvent::NonClientAreaMouseButtonPress, QPointF(5, 5),
                           w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
             // Goes to the top-level window, since a press on a window frame does not belong to a
             // child widget.
             QCoreApplication::sendEvent(w->window(), &e);
         },
         true},
        {"key press",
         [](QWidget* w) {
             QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
             QCoreApplication::sendEvent(w, &e);
         },
         true},
        {"middle press",
         [](QWidget* w) {
             QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)),
                           Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
             QCoreApplication::sendEvent(w, &e);
         },
         false},
        {"real click", [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); },
         true},
        {"real key", [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); },
         true},
    };
    for (const auto& c : cases) {
        // Leaving first makes the next move a new entry. The tool stays current after its hint
        // hides, so a move inside it would schedule nothing.
        movePointerTo(kOutside);
        showDriveHint();
        ASSERT_TRUE(m_tip.currentState().hideTimerActive);
        c.send(m_tool1);
        EXPECT_EQ(!m_tip.isVisible(), c.hides) << c.name;
        EXPECT_EQ(!m_tip.currentState().hideTimerActive, c.hides)
            << c.name << ": timers stop with the hint";
        // Takes down the hint that the middle press left visible; in the other cases the wait has
        // stopped and this does nothing.
        m_waits.end(TipWaits::kDisplayTime);
    }
}

TEST_F(TipWindow, MovingStraightToAnotherToolHidesTheFirstAndSchedulesTheSecondAfresh)
{
    showDriveHint();
    // The first hint's box starts at x = 125 and overlaps the second tool, but this point is at x
    // = 115, left of the box, so the pointer reaches the tool itself.
    const QPoint entry = movePointer(m_tool2, QPoint(5, 5));
    EXPECT_FALSE(m_tip.isVisible());
    const HintWindow::State state = m_tip.currentState();
    EXPECT_EQ(state.currentTool, m_tool2);
    EXPECT_EQ(state.hintText, kSizeHint);
    EXPECT_EQ(state.textColour, QColor(Qt::blue));
    EXPECT_TRUE(state.showTimerActive);
    EXPECT_EQ(state.showTimerMs, 500);
    EXPECT_EQ(m_tip.geometry(), QRect(entry + QPoint(10, 10), expectedSize(kSizeHint)));
}

// A hint shows only for the control under the pointer: one still waiting to
// show goes when the pointer moves off its control or a click comes first
// (passing over the drive list to another control, or choosing a size and
// clicking a test button at once, left the hint beside the wrong control).
TEST_F(TipWindow, AWaitingHintShowsOnlyWhileThePointerStaysOnItsTool)
{
    const struct {
        const char* where;
        std::function<void()> move;
        bool shown;
    } cases[] = {
        {"still on the tool", [] {}, true},
        {"on another child", [this] { movePointer(m_plain, QPoint(5, 5)); }, false},
        {"on the owner's own background", [this] { movePointer(&m_owner, QPoint(300, 250)); },
         false},
        {"outside every window", [] { movePointerTo(kOutside); }, false},
        {"clicked another control",
         [this] { QTest::mouseClick(m_plain, Qt::LeftButton, {}, QPoint(5, 5)); }, false},
        {"the tool disabled", [this] { m_tool1->setEnabled(false); }, false},
    };
    for (const auto& c : cases) {
        movePointerTo(kOutside);
        m_tool1->setEnabled(true);
        movePointer(m_tool1, QPoint(5, 5));
        ASSERT_TRUE(m_tip.currentState().showTimerActive) << c.where;
        c.move();
        EXPECT_EQ(m_tip.currentState().showTimerActive, c.shown) << c.where;
        // Where the move cancelled the wait, this does nothing and the hint stays hidden. A wait
        // left running would fire here and be caught by the next check.
        m_waits.end(TipWaits::kShowDelay);
        EXPECT_EQ(m_tip.isVisible(), c.shown) << c.where;
        m_waits.end(TipWaits::kDisplayTime);
    }
    m_tool1->setEnabled(true);
}

TEST(HintPlacement, BoxesAreKeptOnTheScreenAreaUnderThePoint)
{
    const QSize size(150, 22);
    const QRect first(0, 0, 800, 600);
    const QRect second(800, 100, 1024, 768);  // right of the first, lower down
    // A box that just fits stays: 650 + 150 is exactly 800. One pixel more and it is set back to
    // 640, which leaves a gap of 10; the bottom edge works alike, with 579 becoming 568. Past the
    // left or top edge the box goes to the edge itself, without a gap. The second area checks that
    // its own origin counts: its right edge is 800 + 1024 = 1824, so the box lands at 1664.
    const struct {
        QRect area;
        QPoint asked;
        QPoint placed;
    } cases[] = {
        {first, {50, 60}, {50, 60}},
        {first, {800 - 150, 60}, {800 - 150, 60}},
        {first, {800 - 150 + 1, 60}, {800 - 150 - 10, 60}},
        {first, {50, 600 - 22 + 1}, {50, 600 - 22 - 10}},
        {first, {800 - 3, 600 - 3}, {800 - 150 - 10, 600 - 22 - 10}},
        {first, {-20, -5}, {0, 0}},
        {second, {790, 90}, {800, 100}},
        {second, {1824 - 3, 868 - 3}, {1824 - 150 - 10, 868 - 22 - 10}},
        {second, {1000, 300}, {1000, 300}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(placeHintBox(c.asked, size, c.area), QRect(c.placed, size))
            << c.asked.x() << "," << c.asked.y() << " on " << c.area.x() << "," << c.area.y();
    }
}

TEST_F(TipWindow, EnteringAToolNearTheRightEdgeClampsTheHint)
{
    // The owner's left edge is now 200 pixels from the right of the screen. The pointer enters 90
    // pixels into the owner and the box starts 10 further on, so a box wider than 100 pixels has
    // to be moved back.
    m_owner.move(QGuiApplication::primaryScreen()->geometry().width() - 200, 100);
    QCoreApplication::processEvents();
    m_tip.addTool(m_tool1, kStringHintSize, Qt::black, -1, -1);
    movePointer(m_tool1, QPoint(80, 5));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // QRect::right() is the last column inside the box, one less than left plus width, hence the
    // added 1.
    EXPECT_EQ(m_tip.geometry().right() + 1, screen.width() - 10);
}

TEST_F(TipWindow, RegisteringAgainReplacesTextColourAndTimes)
{
    m_tip.addTool(m_tool1, "first", Qt::red, 2, 300);
    m_tip.addTool(m_tool1, "second", Qt::green, 3, 700);
    movePointer(m_tool1, QPoint(5, 5));
    const HintWindow::State state = m_tip.currentState();
    EXPECT_EQ(state.hintText, "second");
    EXPECT_EQ(state.textColour, QColor(Qt::green));
    EXPECT_EQ(state.hideTimerMs, 3000);
    EXPECT_EQ(state.showTimerMs, 700);
}

TEST_F(TipWindow, StringIdsLoadTheirTextAndAnUnknownIdShowsNothing)
{
    m_tip.addTool(m_tool1, kStringHintDrive, Qt::black, -1, -1);
    // An id without a text still registers the tool: entering it makes it current with an empty
    // hint, so the first tool's text must not linger.
    m_tip.addTool(m_tool2, 4242, Qt::black, -1, -1);
    movePointer(m_tool1, QPoint(5, 5));
    EXPECT_EQ(m_tip.currentState().hintText, "ベンチマークを行うドライブを設定出来ます");

    movePointer(m_tool2, QPoint(5, 5));
    EXPECT_EQ(m_tip.currentState().currentTool, m_tool2);
    EXPECT_TRUE(m_tip.currentState().hintText.isEmpty());
    m_waits.end(TipWaits::kShowDelay);
    EXPECT_FALSE(m_tip.isVisible()) << "an empty hint is never shown as an empty box";
}

TEST_F(TipWindow, WithoutAFocusedWidgetPointerMovesDoNothing)
{
    // Entering a tool schedules a hint only while some widget of the application has the focus.
    m_plain->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    movePointer(m_tool1, QPoint(5, 5));
    const HintWindow::State state = m_tip.currentState();
    EXPECT_EQ(state.currentTool, nullptr);
    EXPECT_FALSE(state.showTimerActive);
    EXPECT_FALSE(state.hideTimerActive);
}

TEST_F(TipWindow, PaintsAFramedPaleYellowBoxWithTheToolsTextColour)
{
    movePointer(m_tool2, QPoint(5, 5));
    m_waits.end(TipWaits::kShowDelay);
    ASSERT_TRUE(m_tip.isVisible());
    const QImage face = m_tip.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int w = face.width();
    const int h = face.height();
    for (int x = 0; x < w; ++x) {
        EXPECT_EQ(rgb(face, x, 0), qRgb(0, 0, 0)) << x;
        EXPECT_EQ(rgb(face, x, h - 1), qRgb(0, 0, 0)) << x;
    }
    for (int y = 0; y < h; ++y) {
        EXPECT_EQ(rgb(face, 0, y), qRgb(0, 0, 0)) << y;
        EXPECT_EQ(rgb(face, w - 1, y), qRgb(0, 0, 0)) << y;
    }
    int textPixels = 0;
    for (int y = 1; y < h - 1; ++y) {
        for (int x = 1; x < w - 1; ++x) {
            const QRgb pixel = rgb(face, x, y);
            if (pixel == qRgb(255, 255, 212)) continue;
            // Allows one pixel of slack on each side of the inset, since the edge of a glyph may
            // reach slightly past its nominal box.
            EXPECT_TRUE(x >= 4 && x <= w - 5) << "text kept inside the 5-pixel inset at " << x;
            // The red part falls from 255 on the background to 0 under full blue. At 100 a pixel
            // is about 61% covered and its blue is near 238, so the pixels that are kept pass the
            // next check with room to spare.
            if (qRed(pixel) > 100) continue;  // a faint edge of a glyph
            ++textPixels;
            EXPECT_GT(qBlue(pixel), qRed(pixel) + 60)
                << "text in the tool's blue at " << x << "," << y;
        }
    }
    // Without this, a box with no text at all would pass the loop above.
    EXPECT_GT(textPixels, 30);
}

// A disabled control gets no hint: none is scheduled when the pointer enters
// it, a scheduled one does not show, and a shown one goes when the control, or
// a widget that holds it, is disabled.
TEST_F(TipWindow, NoHintOverADisabledTool)
{
    const struct {
        const char* name;
        std::function<void()> step;
    } cases[] = {
        {"disabled before the pointer enters",
         [this] {
             m_tool1->setEnabled(false);
             movePointer(m_tool1, QPoint(5, 5));
         }},
        {"disabled while the hint waits to show",
         [this] {
             movePointer(m_tool1, QPoint(5, 5));
             m_tool1->setEnabled(false);
         }},
        {"disabled while the hint shows",
         [this] {
             showDriveHint();
             m_tool1->setEnabled(false);
         }},
        {"its window disabled while the hint shows",
         [this] {
             showDriveHint();
             // Disabling a parent disables its children too, so the tool loses its hint although
             // setEnabled() was not called on it.
             m_owner.setEnabled(false);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        movePointerTo(kOutside);
        c.step();
        EXPECT_FALSE(m_tip.isVisible());
        EXPECT_FALSE(m_tip.currentState().showTimerActive);
        EXPECT_FALSE(m_tip.currentState().hideTimerActive);
        // Proves that the wait was really cancelled: if it were still running, ending it would
        // bring the hint up.
        m_waits.end(TipWaits::kShowDelay);
        EXPECT_FALSE(m_tip.isVisible());

        m_owner.setEnabled(true);
        m_tool1->setEnabled(true);
        // Disabling the owner takes the focus from the plain button, and without a focused widget
        // no hint is scheduled. This has to follow the enabling, as a disabled widget does not
        // accept the focus.
        m_plain->setFocus();
        // Out and back in, so that the enabled tool gets a real entry.
        movePointerTo(kOutside);
        movePointer(m_tool1, QPoint(5, 5));
        EXPECT_TRUE(m_tip.currentState().showTimerActive) << "enabled again, the tool has its hint";
        m_waits.end(TipWaits::kShowDelay);
        EXPECT_TRUE(m_tip.isVisible());
        m_waits.end(TipWaits::kDisplayTime);
    }
}

TEST_F(TipWindow, ADestroyedToolIsForgotten)
{
    movePointer(m_tool2, QPoint(5, 5));
    // Deleted while it is the current tool and its hint is waiting; the next check wants it
    // forgotten at once, before the pointer moves again.
    delete m_tool2;
    EXPECT_EQ(m_tip.currentState().currentTool, nullptr);
    // The same spot as before, (10 + 5, 40 + 5) in the owner, where the owner's background now
    // lies in place of the tool.
    movePointer(&m_owner, QPoint(15, 45));
    movePointer(m_tool1, QPoint(5, 5));
    EXPECT_EQ(m_tip.currentState().currentTool, m_tool1);
}

}  // namespace
}  // namespace velmora::test
