// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The main dialog as it starts: captions, colours, enabled controls, focus,
// the units radio, the blank ALL button, the hint window, the background and
// its context menu; and EnableControls.

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "controls/hint_window.h"
#include "dialog_support.h"
#include "res/strings.h"

namespace velmora::test {
namespace {

// Checks an idle dialog: each test builds a BenchDialog through the fixture, finds its controls by
// member name and compares what they show or do with fixed tables. No test here starts a run; the
// disabled state comes from calling enableControls directly. The three name tables below feed the
// tests of the starting state and of the colours, so a button added to the dialog has to be
// entered there to be covered. Tests that depend on keyboard focus first show and activate the
// window and wait until it is active.
class DialogStateTest : public DialogFixture {};

// These share one band colour, a different one from the single tests; expectColours relies on that
// split.
const char* const kCompositeButtons[] = {"m_btnAll", "m_btnDisk", "m_btnCopy"};
const char* const kSingleButtons[] = {"m_btnRead",        "m_btnWrite",   "m_btnRandomRead",
                                      "m_btnRandomWrite", "m_btn2K",      "m_btn32K",
                                      "m_btn256K",        "m_btnVariable"};
// A subset of kSingleButtons: the ones that start disabled, so the test of the starting state
// needs them apart.
const char* const kDriveTestButtons[] = {"m_btnRead", "m_btnWrite", "m_btnRandomRead",
                                         "m_btnRandomWrite"};

// A member name need not match its caption: m_btnDisk reads "ReadWrite", and both m_btnCopy and
// m_btnCopyText read "Copy".
TEST_F(DialogStateTest, CaptionsOfTheScoreAndIconButtons)
{
    // The returned reference is not needed, as get() looks controls up in the dialog the fixture
    // holds.
    makeDialog();
    const std::pair<const char*, const char*> scoreCaptions[] = {
        {"m_btnAll", "ALL"},
        {"m_btnDisk", "ReadWrite"},
        {"m_btnRead", "Read"},
        {"m_btnWrite", "Write"},
        {"m_btnRandomRead", "Random Read"},
        {"m_btnRandomWrite", "Random Write"},
        {"m_btnCopy", "Copy"},
        {"m_btn2K", "2K"},
        {"m_btn32K", "32K"},
        {"m_btn256K", "256K"},
        {"m_btnVariable", "Variable"},
    };
    for (const auto& [member, caption] : scoreCaptions) {
        EXPECT_EQ(get<ScoreButton>(member).caption(), QString::fromLatin1(caption)) << member;
    }
    const std::pair<const char*, const char*> iconCaptions[] = {
        {"m_btnPrint", "Print"}, {"m_btnCopyText", "Copy"}, {"m_btnVersion", "Version"}};
    for (const auto& [member, caption] : iconCaptions) {
        EXPECT_EQ(get<IconButton>(member).caption(), QString::fromLatin1(caption)) << member;
    }
}

// Enabled states are read before the window is shown; the focus part needs it active.
TEST_F(DialogStateTest, StartsWithDriveTestsDisabledOpsPerMinCheckedAndFocusOnAll)
{
    BenchDialog& dlg = makeDialog();
    for (const char* member : kDriveTestButtons) EXPECT_FALSE(get(member).isEnabled()) << member;
    for (const char* member :
         {"m_btnAll", "m_btnDisk", "m_btnCopy", "m_btn2K", "m_btn32K", "m_btn256K", "m_btnVariable",
          "m_comboDrive", "m_comboSize", "m_comboCopySize", "m_radioOpsPerMin", "m_radioKBPerSec",
          "m_btnPrint", "m_btnCopyText", "m_btnVersion"}) {
        EXPECT_TRUE(get(member).isEnabled()) << member;
    }
    EXPECT_TRUE(get<QRadioButton>("m_radioOpsPerMin").isChecked());
    EXPECT_FALSE(get<QRadioButton>("m_radioKBPerSec").isChecked());
    EXPECT_FALSE(dlg.isBusy());

    dlg.show();
    dlg.activateWindow();
    // Qt reports a focus widget only while a window of the application is active, so without this
    // wait the focus checks below could fail for no fault of the dialog.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    EXPECT_EQ(QApplication::focusWidget(), &get("m_btnAll"));

    // The unit radios are a tab stop, the arrows moving within them.
    get("m_comboCopySize").setFocus();
    // Tab enters the group at the checked radio, here the one for operations per minute.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &get("m_radioOpsPerMin"));
    // The arrow key moves the focus and the check mark together, so the unit changes without a
    // press of Space.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), &get("m_radioKBPerSec"));
    EXPECT_TRUE(get<QRadioButton>("m_radioKBPerSec").isChecked());
    // From the second radio, Tab leaves the group and does not visit the other radio first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &get("m_btnCopyText"));
}

TEST_F(DialogStateTest, ColoursFollowEnableControls)
{
    BenchDialog& dlg = makeDialog();
    // Compares the bands of all eleven score buttons; "when" only tells the three stages apart in
    // a failure message.
    const auto expectColours = [this](QColor composite, QColor single, const char* when) {
        for (const char* member : kCompositeButtons) {
            EXPECT_EQ(bandOf(get<ScoreButton>(member)), composite) << member << " " << when;
        }
        for (const char* member : kSingleButtons) {
            EXPECT_EQ(bandOf(get<ScoreButton>(member)), single) << member << " " << when;
        }
    };
    // The drive-test buttons start disabled but drawn in the enabled colour.
    expectColours(QColor(192, 213, 255), QColor(212, 233, 255), "at start");

    dlg.enableControls(false);
    // Composites lose 100 in green and blue but keep their red (192, 213, 255 becomes 192, 113,
    // 155); single tests lose 100 in all three (212, 233, 255 becomes 112, 133, 155).
    expectColours(QColor(192, 113, 155), QColor(112, 133, 155), "disabled");
    for (const char* member :
         {"m_btnAll", "m_btnDisk", "m_btnCopy", "m_btn2K", "m_btn32K", "m_btn256K", "m_btnVariable",
          "m_comboDrive", "m_comboSize", "m_comboCopySize"}) {
        EXPECT_FALSE(get(member).isEnabled()) << member;
    }
    for (const char* member :
         {"m_radioOpsPerMin", "m_radioKBPerSec", "m_btnPrint", "m_btnCopyText", "m_btnVersion"}) {
        EXPECT_TRUE(get(member).isEnabled()) << member;
    }

    dlg.enableControls(true);
    expectColours(QColor(192, 213, 255), QColor(212, 233, 255), "enabled again");
    // enableControls(true) does not restore the starting state: the four drive tests, disabled at
    // the start, are enabled from here on.
    for (const char* member : kSingleButtons) EXPECT_TRUE(get(member).isEnabled()) << member;
    for (const char* member : kCompositeButtons) EXPECT_TRUE(get(member).isEnabled()) << member;
}

// ALL keeps blank cells whatever it holds; DISK shows its value.
TEST_F(DialogStateTest, AllButtonStaysBlank)
{
    BenchDialog& dlg = makeDialog();
    dlg.show();
    // Sets the value and grabs the face in one call, so the order in which the compiler evaluates
    // the two arguments of a comparison does not matter.
    const auto faceAfter = [&](ScoreId id, int32_t value) {
        dlg.setValue(id, value);
        return dlg.scoreButton(id).grab().toImage();
    };
    EXPECT_EQ(faceAfter(kScoreAll, 0), faceAfter(kScoreAll, 88888));
    // The counterpart that gives the check above its meaning: a grab does pick up a changed value
    // where the button draws it.
    EXPECT_NE(faceAfter(kScoreDisk, 0), faceAfter(kScoreDisk, 88888));
}

TEST_F(DialogStateTest, ListsAreRegisteredWithTheHintWindow)
{
    BenchDialog& dlg = makeDialog();
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    auto* tip = dlg.findChild<HintWindow*>();
    ASSERT_NE(tip, nullptr);

    const std::pair<const char*, int> lists[] = {
        {"m_comboDrive", 1000}, {"m_comboSize", 1001}, {"m_comboCopySize", 1002}};
    for (const auto& [member, stringId] : lists) {
        QWidget& list = get(member);
        const QPointF inside(5, 5);
        // Qt wants the position in the list, in the window and on the screen. The event is handed
        // straight to the hint window, so the real pointer plays no part.
        QEnterEvent enter(inside, list.mapTo(&dlg, inside), list.mapToGlobal(inside));
        tip->relayEvent(&list, &enter);
        const HintWindow::State state = tip->currentState();
        EXPECT_EQ(state.currentTool, &list) << member;
        // The drive list's hint goes on to name the selected drive whole.
        EXPECT_TRUE(state.hintText.startsWith(loadResourceString(stringId))) << member;
        // Every string starts with an empty one, so the check above would also pass if hint and
        // resource string were both empty.
        EXPECT_FALSE(state.hintText.isEmpty()) << member;
        EXPECT_EQ(state.textColour, QColor(Qt::black)) << member;
    }
}

TEST_F(DialogStateTest, BackgroundColourAndMenuEntries)
{
    BenchDialog& dlg = makeDialog();
    const QImage face = dlg.grab().toImage();
    // Both sample points must stay clear of controls; a layout change that covers one breaks the
    // check, not the colour.
    EXPECT_EQ(QColor(face.pixel(400, 10)), QColor(242, 255, 255));
    EXPECT_EQ(QColor(face.pixel(5, 200)), QColor(242, 255, 255));

    // The other windows, Runs per test, the card, the drive's information and
    // the about entry; the Tools button's menu lists the same windows, the
    // drive's information and then the help.
    const std::unique_ptr<QMenu> menu = dlg.createContextMenu();
    const std::unique_ptr<QMenu> tools = dlg.createToolsMenu();
    const std::vector<std::pair<QString, bool>> windows{
        {QStringLiteral("Queue depth..."), true},
        {QStringLiteral("Sustained write..."), true},
        {QStringLiteral("Capacity check..."), true},
        {QStringLiteral("History..."), true}};
    // Four windows plus four entries make 8, and plus three make 7 for the Tools menu, its
    // separator counting as an action. These stop the test on a mismatch because the indexing
    // below relies on the sizes.
    ASSERT_EQ(menu->actions().size(), static_cast<qsizetype>(windows.size() + 4));
    ASSERT_EQ(tools->actions().size(), static_cast<qsizetype>(windows.size() + 3));
    for (size_t i = 0; i < windows.size(); ++i) {
        for (const QMenu* listing : {menu.get(), tools.get()}) {
            const QAction* entry = listing->actions().at(static_cast<qsizetype>(i));
            EXPECT_EQ(entry->text(), windows[i].first);
            EXPECT_EQ(entry->isEnabled(), windows[i].second) << entry->text().toStdString();
        }
    }
    const auto at = [](const std::unique_ptr<QMenu>& listing, size_t i) {
        return listing->actions().at(static_cast<qsizetype>(i));
    };
    EXPECT_EQ(at(menu, windows.size())->text(), QStringLiteral("Runs per test"));
    EXPECT_EQ(at(menu, windows.size() + 1)->text(), QStringLiteral("Save Card..."));
    EXPECT_FALSE(at(menu, windows.size() + 1)->isEnabled()) << "no run to make a card of yet";
    // Both menus open the drive's information, the same way.
    for (const QAction* drive : {at(menu, windows.size() + 2), at(tools, windows.size())}) {
        EXPECT_EQ(drive->text(), QStringLiteral("Drive information..."));
        EXPECT_TRUE(drive->isEnabled());
    }
    EXPECT_EQ(menu->actions().back()->text(), QString::fromUtf8("バージョン情報 VELMORA(&A)..."));
    // Index 5, between the drive's information at 4 and the help at 6.
    EXPECT_TRUE(at(tools, windows.size() + 1)->isSeparator());
    EXPECT_EQ(tools->actions().back()->text(), QStringLiteral("Help"));
    // The shortcut belongs to the action, so it is checked apart from the text.
    EXPECT_EQ(tools->actions().back()->shortcut(), QKeySequence(Qt::Key_F1));
}

// The background menu opens from the keyboard too, whichever control has the
// focus: Shift+F10, and the Menu key (which the platform turns into a
// keyboard context-menu event for the focused control); a pointer's menu
// over a control is left to the control.
TEST_F(DialogStateTest, TheBackgroundMenuOpensFromTheKeyboardOnAnyControl)
{
    BenchDialog& dlg = makeDialog();
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    // Each way of asking for a menu, and whether the background menu should answer; all three are
    // tried on four kinds of control.
    const struct {
        const char* name;
        std::function<void(QWidget*)> send;
        bool opens;
    } cases[] = {
        {"Shift+F10", [](QWidget* w) { QTest::keyClick(w, Qt::Key_F10, Qt::ShiftModifier); }, true},
        {"the Menu key",
         [](QWidget* w) {
             QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                     w->mapToGlobal(QPoint(5, 5)));
             QCoreApplication::sendEvent(w, &event);
         },
         true},
        {"a right click on the control",
         [](QWidget* w) {
             QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                     w->mapToGlobal(QPoint(5, 5)));
             QCoreApplication::sendEvent(w, &event);
         },
         false},
    };
    for (const char* member : {"m_btnAll", "m_comboDrive", "m_radioOpsPerMin", "m_btnCopyText"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(member) + ": " + c.name);
            get(member).setFocus();
            QStringList shown;
            // Queued before the event is sent, so that it can still run if opening the menu blocks
            // in a loop of its own.
            QTimer::singleShot(0, [&] {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    for (QAction* action : menu->actions()) shown << action->text();
                    // Closing ends such a loop and leaves no popup in the way of the next case.
                    menu->close();
                }
            });
            c.send(&get(member));
            // Where sending did not run an event loop, as when no menu opens, the timer fires
            // here. It must fire within this round, because its lambda refers to this round's
            // "shown".
            QCoreApplication::processEvents();
            EXPECT_EQ(!shown.isEmpty(), c.opens);
            if (c.opens) {
                // The first entry tells the background menu from a menu of the control's own;
                // value(0) gives an empty string, not a crash, if nothing was collected.
                EXPECT_EQ(shown.value(0), QStringLiteral("Queue depth..."));
            }
        }
    }
}

}  // namespace
}  // namespace velmora::test
