// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The window's languages: which translation a locale chooses, and the window
// in German and Japanese against the untranslated one: every text the user
// sees is translated where a translation is expected, fits its control when
// measured with the control's font, and has glyphs in that font.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <set>

#include "controls/hint_window.h"
#include "controls/icon_button.h"
#include "depth_dialog_support.h"
#include "engine/run/repeat_plan.h"
#include "engine/run/run_messages.h"
#include "history/result_store.h"
#include "output/qt_about_dialog.h"
#include "output/qt_chart_file.h"
#include "output/qt_depth_chart.h"
#include "output/qt_print_error_box.h"
#include "output/qt_sustained_chart.h"
#include "res/strings.h"
#include "tests/history/run_fixtures.h"
#include "ui/drive_list.h"
#include "ui/history_dialog.h"
#include "ui/run_result_box.h"
#include "ui/sustained_dialog.h"
#include "ui/ui_translation.h"
#include "ui/verdict_texts.h"

namespace velmora::test {
namespace {

// Each row sets four variables and expects a list. LC_ALL goes before LC_MESSAGES, which goes
// before LANG, and the first one set decides the locale; its codeset and "@modifier" are cut off.
// LANGUAGE is split at its colons and put in front of that locale. "fr::de_DE" with LANG
// de_DE.UTF-8 gives fr, de_DE: the empty entry is dropped and de_DE is not listed twice.
TEST(UiTranslation, LanguagesAskedFollowTheLocaleVariablesAsGettextDoes)
{
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
        // The order counts: the most wanted language comes first, as install() takes the first one
        // it can serve.
        QStringList asked;
    } cases[] = {
        {"", "", "", "", {}},
        {"", "", "C", "", {}},
        {"", "", "C.UTF-8", "de", {}},  // LANGUAGE does not count under C
        {"", "", "POSIX", "ja", {}},
        {"", "", "de_DE.UTF-8", "", {"de_DE"}},
        {"", "", "ja_JP.UTF-8@modifier", "", {"ja_JP"}},
        {"", "ja_JP.UTF-8", "de_DE.UTF-8", "", {"ja_JP"}},
        {"C", "ja_JP.UTF-8", "de_DE.UTF-8", "", {}},  // LC_ALL wins, also when it is C
        {"de_AT.UTF-8", "ja_JP.UTF-8", "", "", {"de_AT"}},
        {"", "", "en_US.UTF-8", "ja:de", {"ja", "de", "en_US"}},
        {"", "", "de_DE.UTF-8", "fr::de_DE", {"fr", "de_DE"}},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message by its four values, since all rows share one
        // expectation.
        SCOPED_TRACE(std::string(c.lcAll) + "|" + c.lcMessages + "|" + c.lang + "|" + c.language);
        EXPECT_EQ(UiTranslation::languagesAsked(c.lcAll, c.lcMessages, c.lang, c.language),
                  c.asked);
    }
}

// Two outcomes are kept apart here: an empty list installs nothing and returns an empty name,
// while a list in which no language is known falls back to "en". A country part is not needed for
// a match, so de_AT is served by "de".
TEST(UiTranslation, InstallsTheFirstLanguageThereIsATranslationFor)
{
    // Compared as a whole list, so a translation that is added or lost fails here first. The loops
    // over "de" and "ja" in the tests below do not grow by themselves.
    EXPECT_EQ(UiTranslation::available(), (QStringList{"de", "en", "ja"}));
    const struct {
        QStringList languages;
        QString taken;
    } cases[] = {
        {{}, ""},
        {{"en_US"}, "en"},
        {{"fr_FR", "it"}, "en"},
        {{"d"}, "en"},  // no bare prefix of a language name
        {{"de_DE"}, "de"},
        {{"de_AT"}, "de"},
        {{"ja_JP"}, "ja"},
        {{"fr_FR", "ja_JP", "de_DE"}, "ja"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languages.join(QLatin1Char(',')).toStdString());
        // Read outside the inner block, so that the last check can compare the text before the
        // translation was installed with the text after its object is gone.
        const QString before = BenchDialog::tr("Print");
        {
            // The object lives only in this block. Its destructor has to take the translation out
            // again, or the next row would start with the previous row's language.
            UiTranslation translation;
            EXPECT_EQ(translation.install(c.languages), c.taken);
            // "Print" is English in the source, so English and no translation at all look alike
            // here; the returned name checked above is what tells those two apart.
            EXPECT_EQ(BenchDialog::tr("Print") != QStringLiteral("Print"),
                      !c.taken.isEmpty() && c.taken != "en");
        }
        EXPECT_EQ(BenchDialog::tr("Print"), before) << "the translation outlived its object";
    }
}

// Texts written in Japanese (the hints, the About entry and title) read as
// English wherever the locale has no translation of its own, and stay as
// written under C.
TEST(UiTranslation, LocalesWithoutATranslationReadEnglish)
{
    // Taken before a translation is installed in this test, and compared again after the loop to
    // show that none of the rows left its translation behind.
    const QString aboutTitle =
        QCoreApplication::translate("velmora::AboutDialog", "バージョン情報 VELMORA");
    const struct {
        const char* lang;
        const char* hint;
        const char* about;
    } cases[] = {
        {"en_US.UTF-8", "Choose the drive to benchmark", "About VELMORA"},
        {"fr_FR.UTF-8", "Choose the drive to benchmark", "About VELMORA"},
        {"C", "ベンチマークを行うドライブを設定出来ます", "バージョン情報 VELMORA"},
        {"de_DE.UTF-8", "Hier wählen Sie das Laufwerk für den Benchmark", "Über VELMORA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        UiTranslation translation;
        // Goes the whole way from the locale variable to the text. fr_FR.UTF-8 asks for fr_FR,
        // finds nothing and gets English; C asks for nothing, so nothing is installed and the
        // Japanese source text stays.
        translation.install(UiTranslation::languagesAsked("", "", c.lang, ""));
        EXPECT_EQ(loadResourceString(kStringHintDrive), QString::fromUtf8(c.hint));
        EXPECT_EQ(QCoreApplication::translate("velmora::AboutDialog", "バージョン情報 VELMORA"),
                  QString::fromUtf8(c.about));
        const QString entry = loadResourceString(kStringAboutMenu);
        // Tested in both directions: under C the entry must hold the Japanese word, and in the
        // other rows it must not.
        EXPECT_EQ(std::string(c.lang) == "C", entry.contains(QStringLiteral("バージョン")))
            << entry.toStdString();
    }
    EXPECT_EQ(QCoreApplication::translate("velmora::AboutDialog", "バージョン情報 VELMORA"),
              aboutTitle);
}

// One text the user sees, and how to tell whether it fits where it is drawn:
// the width it has for one line of the text, or (wrapping texts) the box it
// has; a window title or a menu entry is sized by others and only checked
// for glyphs.
struct Shown {
    QString text;
    // Kept with the text because the widget is gone when the text is measured: shownNow() destroys
    // its windows before it returns.
    QFont font;
    int lineWidthPx = -1;  // -1: not measured
    QRect wrapBox;         // non-empty: the text wraps within it
};

using ShownTexts = std::map<std::string, Shown>;

// For a text that must not wrap. The width is the room left for the text alone, so the caller
// takes off indicators, arrows and icons first; a text exactly as wide as that still fits.
Shown onOneLine(const QString& text, const QWidget& widget, int widthPx)
{
    return Shown{text, widget.font(), widthPx, {}};
}

// The width of -1 and the empty box switch off both size checks. The text is still checked for
// being translated and for its glyphs.
Shown unmeasured(const QString& text, const QFont& font)
{
    return Shown{text, font, -1, {}};
}

// The widget's own width would be too generous, as it includes the round indicator. The style
// knows how much it takes for that, so it is asked for the contents rectangle. initFrom() copies
// only what all widgets have in common, which is why the text is set by hand.
int radioTextWidthPx(const QRadioButton& radio)
{
    QStyleOptionButton option;
    option.initFrom(&radio);
    option.text = radio.text();
    return radio.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &radio).width();
}

// The same question to the style as for a radio button, with the check box's own element, since a
// style may lay out the two differently.
int checkBoxTextWidthPx(const QCheckBox& box)
{
    QStyleOptionButton option;
    option.initFrom(&box);
    option.text = box.text();
    return box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box).width();
}

// The buttons, radios, labels and hints of a dialog, by member name.
void collectControls(QWidget& window, const std::string& prefix, ShownTexts& shown)
{
    shown[prefix + "title"] = unmeasured(window.windowTitle(), window.font());
    // Direct children only: the inner widgets of a compound control, such as the parts of a combo
    // box, are not texts of this window.
    for (QWidget* widget : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The key has to be the same in every language, as the texts are later paired by it, so it
        // is built from the object name and not from the caption. Two controls with the same name
        // would share one entry, and the later one would win.
        const std::string name = prefix + widget->objectName().toStdString();
        if (auto* icon = qobject_cast<IconButton*>(widget)) {
            shown[name] =
                onOneLine(icon->caption(), *icon, icon->width() - IconButton::kCaptionLeftPx);
            // Stored even when empty, so that an icon button without a spoken name fails the check
            // for empty texts. The loop at the end leaves icon buttons out for this reason.
            shown[name + ".accessibleName"] = unmeasured(icon->accessibleName(), icon->font());
        } else if (auto* score = qobject_cast<ScoreButton*>(widget)) {
            // The caption and the figure get separate keys because different rules apply to them:
            // sameByDesign() recognises the figure by its ".figure" ending.
            shown[name] = unmeasured(score->caption(), score->font());
            if (!score->figureText().isEmpty())
                shown[name + ".figure"] = unmeasured(score->figureText(), score->font());
        } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            shown[name] = onOneLine(radio->text(), *radio, radioTextWidthPx(*radio));
        } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            shown[name] = onOneLine(box->text(), *box, checkBoxTextWidthPx(*box));
        } else if (auto* label = qobject_cast<QLabel*>(widget); label && label->isVisible()) {
            // A label that wraps is measured as the box it has.
            shown[name] = label->wordWrap()
                              ? Shown{label->text(), label->font(), -1, label->contentsRect()}
                              : onOneLine(label->text(), *label, label->contentsRect().width());
        } else if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
            shown[name] = unmeasured(bar->text(), bar->font());
        }
        // An empty text gets no entry, as a control need not have one. If a translation loses a
        // text that the untranslated window has, the number of entries differs and the test fails
        // on that.
        for (const auto& [what, text] :
             {std::pair{".accessibleName", widget->accessibleName()},
              std::pair{".accessibleDescription", widget->accessibleDescription()}}) {
            if (!text.isEmpty() && !qobject_cast<ScoreButton*>(widget) &&
                !qobject_cast<IconButton*>(widget))
                shown[name + what] = unmeasured(text, widget->font());
        }
    }
}

// The hint of each control the window's hint window knows, as it shows it.
void collectHints(QWidget& window, const std::string& prefix, const std::vector<const char*>& tools,
                  ShownTexts& shown)
{
    // The ASSERT macros leave only this function, not the test: the caller goes on with the hints
    // gathered so far, and the failure stays recorded.
    auto* tip = window.findChild<HintWindow*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(tip, nullptr) << prefix;
    for (const char* member : tools) {
        QWidget* tool = window.findChild<QWidget*>(QString::fromLatin1(member));
        ASSERT_NE(tool, nullptr) << member;
        // Hidden before each control, so that the state read below comes from this control's event
        // and not from the one before.
        tip->hideTip();
        const QPointF inside(5, 5);
        // The event is built by hand and given straight to the hint window, so no real pointer has
        // to move. It carries the same point three times: within the control, within the window
        // and on the screen.
        QEnterEvent enter(inside, tool->mapTo(&window, inside), tool->mapToGlobal(inside));
        tip->relayEvent(tool, &enter);
        const HintWindow::State state = tip->currentState();
        // Without this check the hint of another control could be stored under this one's name.
        ASSERT_EQ(state.currentTool, tool) << member;
        // Drawn word-wrapped inside the window less its 5 x 2 inset.
        shown[prefix + "hint:" + member] = Shown{state.hintText, tip->font(), -1,
                                                 tip->rect().marginsRemoved(QMargins(5, 2, 5, 2))};
    }
    tip->hideTip();
}

// Which texts stay as they are in a language: test names (shared with the
// report), the program's name, units, and what is already written in the
// language or reads the same in it.
bool sameByDesign(const std::string& key, const std::string& language)
{
    // These keys must match the ones shownNow() builds, letter for letter. The list binds in both
    // directions: a text named here fails the test when it does get translated.
    static const std::set<std::string> everywhere = {
        "main/title",
        "main/m_comboDrive.closed",
        "about/version",
        "about/ok",
        "depth/m_radioMbPerSec",
        "depth/m_radioMbPerSec.accessibleName",
        "depth/m_radioIops",
        "depth/m_radioIops.accessibleName",
        "depth/m_radioP99Us",
        "depth/m_radioP99Us.accessibleName",
    };
    // Looked up last, after the general rules for figures and buttons. "menu/7" is a position in
    // the context menu with separators counted, so an entry added above it moves the key.
    static const std::map<std::string, std::set<std::string>> perLanguage = {
        {"de",
         {"main/m_btnVersion", "main/m_btnVersion.accessibleName", "sustained/m_btnStart",
          "sustained/m_btnStart.accessibleName", "capacity/m_btnStart",
          "capacity/m_btnStart.accessibleName"}},
        // The hints and the about box's caption were written in Japanese.
        // (The drive list's hint goes on with the storage line, which is translated.)
        {"ja",
         {"main/hint:m_comboSize", "main/hint:m_comboCopySize", "depth/hint:m_comboSize",
          "main/m_comboSize.accessibleDescription", "main/m_comboCopySize.accessibleDescription",
          "depth/m_comboSize.accessibleDescription", "about/title", "menu/7"}},
    };
    if (everywhere.count(key)) return true;
    // What a screen reader says for a score button: the figure and its unit.
    // The copy tests count operations per minute; KB/s is "KB/秒" in Japanese;
    // the queue-depth window's first radio is MB/s.
    if (key.size() > 7 && key.compare(key.size() - 7, 7, ".figure") == 0) {
        // Their figures have to change in both languages. For the other figures the window and the
        // language decide: a main window figure stays in German but must change in Japanese, and a
        // queue-depth figure stays in both.
        static const std::set<std::string> copyButtons = {
            "main/m_btnCopy.figure", "main/m_btn2K.figure", "main/m_btn32K.figure",
            "main/m_btn256K.figure", "main/m_btnVariable.figure"};
        if (copyButtons.count(key)) return false;
        return key.rfind("depth/", 0) == 0 || language != "ja";
    }
    // A button whose name begins with m_btn counts as a score button unless it is named here. A
    // new icon button missing from this set would be expected to keep its caption in every
    // language.
    static const std::set<std::string> iconButtons = {
        "m_btnPrint",  "m_btnCopyText",  "m_btnVersion", "m_btnDepth",     "m_btnSave",
        "m_btnStop",   "m_btnSustained", "m_btnStart",   "m_btnSaveImage", "m_btnHistory",
        "m_btnDelete", "m_btnReport",    "m_btnTools",   "m_btnCapacity"};
    // The part after the slash, still with its ending; the ending is cut off for the lookup.
    // "main/m_btnPrint.accessibleName" becomes "m_btnPrint.accessibleName" and is looked up as
    // "m_btnPrint".
    const std::string member = key.substr(key.find('/') + 1);
    if (member.rfind("m_btn", 0) == 0 && !iconButtons.count(member.substr(0, member.find('.'))))
        return true;                                     // the score buttons: test names
    if (key.rfind("depth/m_band", 0) == 0) return true;  // test names
    const auto it = perLanguage.find(language);
    // What no rule above has settled ends here. "sustained/m_btnStart" is an icon button, so it
    // gets this far: it is listed for German and may stay, but it is not listed for Japanese and
    // has to be translated.
    return it != perLanguage.end() && it->second.count(key);
}

// Builds the windows anew in whatever language is installed and gathers their texts in one map.
// The keys do not depend on the language, so the maps of two calls can be compared entry by entry.
// A translation has to be installed before shownNow() is called and stay in place until it
// returns.
class WindowLanguageTest : public DepthDialogFixture {
protected:
    // The History window over a kept sustained write: its kind, figures and
    // verdicts as the list shows them, and the figures the chart offers.
    void collectKeptRuns(ShownTexts& shown)
    {
        // A new directory for each call. The main test calls this three times, untranslated,
        // German and Japanese, and with one shared store the later calls would not start from an
        // empty one, as the check for a single row needs.
        const std::string store =
            m_scratch.path() + "/history" + std::to_string(++m_histories) + "/results.sqlite3";
        {
            // In a block of its own, so that the store is closed again before the History window
            // opens the same file.
            ResultStore keeping(store);
            const Json run = sustainedRunFixture();
            keeping.keep(*summarizeRun(run, nullptr), kFromWindow, "report", run.dump());
        }
        HistoryDialog history(nullptr, HistoryDialogOptions{store});
        history.setDrive(nullptr);
        // The list is not complete until the window has finished reading; rows counted earlier
        // could be missing.
        ASSERT_TRUE(pumpUntil([&] { return !history.isReading(); }));
        auto& runs = *history.findChild<QTreeWidget*>(QStringLiteral("m_listRuns"));
        ASSERT_EQ(runs.topLevelItemCount(), 1);
        // The positions of the kind, the figures and the verdicts. They also become part of the
        // key, so a change in the column order has to be followed here.
        for (const int column : {2, 6, 7})
            shown["kept/column" + std::to_string(column)] =
                unmeasured(runs.topLevelItem(0)->text(column), runs.font());
        auto& figures = *history.findChild<QComboBox*>(QStringLiteral("m_comboFigure"));
        for (int i = 0; i < figures.count(); ++i)
            shown["kept/figure" + std::to_string(i)] =
                unmeasured(figures.itemText(i), figures.font());
    }
    // Counts the stores made within one test; each test gets a new fixture object and starts at 0
    // again.
    int m_histories = 0;

    // Everything the windows show in the language installed now.
    ShownTexts shownNow()
    {
        ShownTexts shown;
        makeDialog();
        // Shown before anything is gathered: a label counts only while it is visible, and the
        // children of a hidden window are not.
        m_dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
        collectControls(*m_dialog, "main/", shown);
        collectHints(*m_dialog, "main/", {"m_comboDrive", "m_comboSize", "m_comboCopySize"}, shown);
        // The drive item is no window text, but a translation may change the
        // column it has to fit in.
        DriveList& drives = get<DriveList>("m_comboDrive");
        // The text of a closed list has less room than the widget is wide, because of the arrow.
        // The style gives the field that is left, here for a list that cannot be edited.
        QStyleOptionComboBox option;
        option.initFrom(&drives);
        option.editable = false;
        const int fieldPx = drives.style()
                                ->subControlRect(QStyle::CC_ComboBox, &option,
                                                 QStyle::SC_ComboBoxEditField, &drives)
                                .width();
        shown["main/m_comboDrive.closed"] = onOneLine(drives.closedText(), drives, fieldPx - 2);
        shown["main/m_comboDrive.item"] = unmeasured(drives.itemText(0), drives.font());
        // The first and the last entry stand for the whole list; with a single entry both are the
        // same one.
        shown["main/m_comboDrive.other"] =
            unmeasured(drives.itemText(drives.count() - 1), drives.font());
        {
            const std::unique_ptr<QMenu> menu =
                m_dialog->createContextMenu();  // gone before the dialog
            const std::unique_ptr<QMenu> tools = m_dialog->createToolsMenu();
            // The pairs only borrow the menus; the two unique_ptrs keep owning them until the
            // block ends.
            for (const auto& [listing, prefix] :
                 {std::pair{menu.get(), "menu/"}, std::pair{tools.get(), "tools/"}}) {
                const QList<QAction*> actions = listing->actions();
                // The index counts separators too, although they get no entry, so a key names the
                // position in the menu itself.
                for (qsizetype i = 0; i < actions.size(); ++i) {
                    if (actions[i]->isSeparator()) continue;
                    shown[prefix + std::to_string(i)] =
                        unmeasured(actions[i]->text(), listing->font());
                    // Submenus are followed one level down, with keys such as "menu/2/0" for the
                    // first choice under the third action.
                    if (!actions[i]->menu()) continue;
                    const QList<QAction*> choices = actions[i]->menu()->actions();
                    for (qsizetype c = 0; c < choices.size(); ++c)
                        if (!choices[c]->isSeparator())
                            shown[prefix + std::to_string(i) + '/' + std::to_string(c)] =
                                unmeasured(choices[c]->text(), listing->font());
                }
            }
            // The count is checked before the fixed position is used, as index 3 in a shorter menu
            // would be out of range. The action must return with its window open, because the
            // lookup follows at once.
            EXPECT_EQ(menu->actions().size(), 8);
            if (menu->actions().size() == 8) menu->actions()[3]->trigger();  // History...
        }
        if (auto* history = m_dialog->findChild<HistoryDialog*>()) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(history));
            collectControls(*history, "history/", shown);
            history->done(QDialog::Rejected);
        } else {
            ADD_FAILURE() << "no history window";
        }
        // The window just closed was gathered for its controls. This adds the texts that appear
        // only when there is a run in the list, from a separate store.
        collectKeptRuns(shown);

        DepthDialog& depth = openDepth();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&depth));
        collectControls(depth, "depth/", shown);
        {
            // The runs list's ways of repeating past a count, each in the closed list.
            auto* runs = depth.findChild<QComboBox*>(QStringLiteral("m_comboRuns"));
            // This function returns a value, so the ASSERT macros, which return without one,
            // cannot be used in it. A missing control is recorded as a failure, and the code that
            // needs it is then skipped by hand.
            EXPECT_NE(runs, nullptr);
            QStyleOptionComboBox option;
            if (runs) option.initFrom(runs);
            const int fieldPx = runs ? runs->style()
                                           ->subControlRect(QStyle::CC_ComboBox, &option,
                                                            QStyle::SC_ComboBoxEditField, runs)
                                           .width()
                                     : 0;
            // Entries whose number is within the limit are passed over. An entry without a number
            // reads as 0 and is passed over as well.
            for (int i = 0; runs && i < runs->count(); ++i)
                if (runs->itemData(i).toUInt() > kMaxRunsPerTest)
                    shown["depth/m_comboRuns." + std::to_string(i)] =
                        onOneLine(runs->itemText(i), *runs, fieldPx - 2);
        }
        collectHints(depth, "depth/", {"m_comboSize", "m_comboSeconds", "m_radioMbPerSec"}, shown);
        // The windows open from one another, the sustained write from this one and the capacity
        // check from that, and each is found as a child of the one before. They are closed in the
        // reverse order.
        QTest::mouseClick(&inDepth("m_btnSustained"), Qt::LeftButton);
        if (auto* sustained = depth.findChild<SustainedDialog*>()) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(sustained));
            collectControls(*sustained, "sustained/", shown);
            QTest::mouseClick(sustained->findChild<QWidget*>(QStringLiteral("m_btnCapacity")),
                              Qt::LeftButton);
            if (auto* capacity = sustained->findChild<CapacityDialog*>()) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(capacity));
                collectControls(*capacity, "capacity/", shown);
                capacity->done(QDialog::Rejected);
            } else {
                ADD_FAILURE() << "no capacity check window";
            }
            sustained->done(QDialog::Rejected);
        } else {
            ADD_FAILURE() << "no sustained write window";
        }
        depth.done(QDialog::Rejected);

        // Measured without being shown here, with the sizes its labels and its button have once it
        // is constructed.
        AboutDialog about;
        shown["about/title"] = unmeasured(about.windowTitle(), about.font());
        shown["about/version"] = onOneLine(about.versionLabel()->text(), *about.versionLabel(),
                                           about.versionLabel()->contentsRect().width());
        shown["about/notice"] = Shown{about.noticeLabel()->text(), about.noticeLabel()->font(), -1,
                                      about.noticeLabel()->contentsRect()};
        shown["about/ok"] =
            onOneLine(about.okButton()->text(), *about.okButton(), about.okButton()->width() - 6);

        // Only translation and glyphs are checked, as a message box sizes itself to its text.
        const std::unique_ptr<QMessageBox> printError = makeStartDocErrorBox(nullptr);
        shown["print/text"] = unmeasured(printError->text(), printError->font());

        // Put together by hand, so that a read error, two cache verdicts, a refusal for want of
        // room and a leftover file all appear in one box without a real run.
        RunOutcome outcome;
        outcome.tested = true;
        outcome.driveRoot = m_scratch.path();
        outcome.failures.push_back(RunFailure{"Read", m_scratch.path(), "Input/output error",
                                              "Read failed", false});
        // The engine's words for a cache verdict and for want of room, as a run gives them.
        outcome.failures.push_back(cacheMark("Write",
                                             {CacheVerdict::NotBypassed,
                                              "loop device over /var/tmp/a.img without direct "
                                              "I/O: the page cache under it serves the data"}));
        // The reasons are the engine's English wordings. If one of them no longer matches what the
        // window can translate, its line stays English and fails in the main test as not
        // translated.
        outcome.failures.push_back(cacheMark("2K",
                                             {CacheVerdict::Unverified,
                                              "FUSE file system (fusefat): it may cache behind "
                                              "the kernel"}));
        outcome.failures.push_back(spaceRefusal(
            "Random Read", m_scratch.path(),
            "Not enough free space in /media/ann for the 100 MB work file: 16 MB free, 64 MB "
            "kept free"));
        outcome.leftovers.push_back(Leftover{m_scratch.path() + "/TRUSKEL.00000000", 1, 1024});
        openRunResultBox(m_dialog.get(), outcome);
        auto* box = m_dialog->findChild<QMessageBox*>(QStringLiteral("runFailures"));
        EXPECT_NE(box, nullptr);
        if (box) {
            // The box's own text keeps the storage line's words apart from its heading.
            const QStringList parts = box->text().split(QStringLiteral("\n\n"));
            for (int i = 0; i < parts.size(); ++i) {
                // Only the first part is cut, at its first colon; the later parts are taken whole.
                // Their number has to be the same in every language, as it makes the keys.
                const QString part = i == 0 ? parts[i].section(QLatin1Char(':'), 0, 0) : parts[i];
                shown["result/text" + std::to_string(i)] = unmeasured(part, box->font());
            }
            // Each failure line past the tests' names, "Write: cache not bypassed (…)".
            const QStringList lines = box->informativeText().split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i) {
                // Takes everything after the first ": ", so later colons stay: "2K: cache
                // unverified (FUSE file system (fusefat): it may ...)" is kept from "cache"
                // onwards. A line without ": " comes out empty and gets no entry.
                const QString sentence = lines[i].section(QStringLiteral(": "), 1);
                if (!sentence.isEmpty())
                    shown["result/line" + std::to_string(i)] = unmeasured(sentence, box->font());
            }
            auto* remove = box->findChild<QPushButton*>(QStringLiteral("removeLeftovers"));
            EXPECT_NE(remove, nullptr);
            if (remove) {
                // The button has its final width only once the box has been laid out, so the box
                // is on the screen before the style is asked.
                box->show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
                QStyleOptionButton option;
                option.initFrom(remove);
                const int textWidthPx =
                    remove->style()
                        ->subElementRect(QStyle::SE_PushButtonContents, &option, remove)
                        .width();
                shown["result/remove"] = onOneLine(remove->text(), *remove, textWidthPx);
            }
            box->close();
        }
        m_dialog->hide();
        // Destroyed here, so that the next call builds its windows from the start in the language
        // installed then. The map holds texts and fonts of its own and does not need them.
        m_dialog.reset();
        return shown;
    }
};

// Whether the control's font has a glyph for every character a translation
// brought in. Characters the untranslated text has already (µ, which the
// Gothic face lacks and Qt takes from a fallback face) are no news.
bool fontCovers(const QFont& font, const QString& text, const QString& untranslated)
{
    // Two sources are asked because the metrics and the face behind the font may not agree. When
    // no raw font can be had, the metrics decide alone.
    const QRawFont raw = QRawFont::fromFont(font);
    const QFontMetrics metrics(font);
    for (const QChar c : text) {
        // Blanks and control characters, such as the line breaks in a longer text, have no glyph
        // to look for.
        if (c.isSpace() || c.category() == QChar::Other_Control || untranslated.contains(c))
            continue;
        if (!metrics.inFont(c) || (raw.isValid() && !raw.supportsCharacter(c))) return false;
    }
    return true;
}

TEST_F(WindowLanguageTest, EveryTextIsTranslatedFitsItsControlAndHasGlyphs)
{
    // Taken before a translation is installed; this is what both languages are compared with.
    const ShownTexts untranslated = shownNow();
    // Keeps the test from passing on next to nothing, should the gathering ever find few or no
    // controls.
    ASSERT_GT(untranslated.size(), 30u);
    ASSERT_TRUE(untranslated.count("main/m_btn2K.figure"))
        << "no figure a screen reader would read";
    for (const char* language : {"de", "ja"}) {
        SCOPED_TRACE(language);
        // Belongs to one pass of the loop, so German is taken out again before Japanese is
        // installed.
        UiTranslation translation;
        ASSERT_EQ(translation.install({QString::fromLatin1(language)}),
                  QString::fromLatin1(language));
        const ShownTexts shown = shownNow();
        // Together with the lookup of each key below, this shows that both maps have exactly the
        // same keys: none was lost and none is new.
        EXPECT_EQ(shown.size(), untranslated.size());
        for (const auto& [key, text] : shown) {
            SCOPED_TRACE(key + " \"" + text.text.toStdString() + "\"");
            const auto english = untranslated.find(key);
            ASSERT_NE(english, untranslated.end());
            EXPECT_FALSE(text.text.isEmpty());
            // A text must either stay exactly as it is or differ, with nothing in between. An
            // entry in sameByDesign() that is out of date therefore shows up just as a missing
            // translation does.
            if (sameByDesign(key, language)) {
                EXPECT_EQ(text.text, english->second.text);
            } else {
                EXPECT_NE(text.text, english->second.text) << "not translated";
            }
            EXPECT_TRUE(fontCovers(text.font, text.text, english->second.text))
                << "glyphs missing in " << text.font.family().toStdString();
            const QFontMetrics metrics(text.font);
            if (text.lineWidthPx >= 0) {
                EXPECT_LE(metrics.horizontalAdvance(text.text), text.lineWidthPx) << "clipped";
            }
            if (!text.wrapBox.isEmpty()) {
                // The text is laid out in the box's width, and the result grows past the box if
                // there are too many lines or if a single word is wider than the box. Checking
                // that it is contained covers both directions.
                const QRect needed = metrics.boundingRect(
                    text.wrapBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text.text);
                EXPECT_TRUE(text.wrapBox.contains(needed))
                    << "clipped: needs " << needed.width() << " x " << needed.height();
            }
        }
    }
}

// The words of a chart's picture: each run of three letters or more in its
// texts, but for the units and the names a drive gives its sensors.
std::set<QString> chartWords(const std::function<std::optional<QString>(const std::string&)>& save,
                             const std::string& path)
{
    // The save functions return an error text or nothing, so nothing means that the picture was
    // written.
    EXPECT_EQ(save(path), std::nullopt);
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    std::set<QString> words;
    static const QRegularExpression text(QStringLiteral("<text[^>]*>([^<]*)</text>"));
    // Plain Latin letters only. Japanese text yields no words, and an umlaut splits a German one:
    // "für" leaves nothing, as neither piece has three letters. Short units such as "MB/s" drop
    // out in the same way.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
    for (QRegularExpressionMatchIterator it = text.globalMatch(svg); it.hasNext();) {
        const QString shown = it.next().captured(1);
        for (QRegularExpressionMatchIterator w = word.globalMatch(shown); w.hasNext();)
            words.insert(w.next().captured(0));
    }
    // The drawn names break up at their digits: "nvme0n1 Composite" gives nvme and Composite,
    // "SEQ1M Q8T1 Read" gives SEQ and Read. These and GiB are the same in every language and would
    // otherwise count as not translated.
    for (const char* same : {"GiB", "nvme", "Composite", "SEQ", "Read"})
        words.erase(QString::fromLatin1(same));
    return words;
}

// The charts' words (axes, legends, findings) in German and Japanese: none
// of the English ones is left.
TEST(ChartLanguage, TheChartsWordsAreTranslated)
{
    SustainedRunOutcome sustained;
    // Forty seconds of writing, 100 MiB more in each: twelve samples at 1000 MB/s, then 300, so
    // that there is a drop to find. The temperature climbs from 45 to 84 and passes the sensor's
    // first limit of 80 at the 36th sample, but not the second of 85.
    for (size_t i = 0; i < 40; ++i) {
        SustainedSample s;
        s.endMs = static_cast<int64_t>(i + 1) * 1000;
        s.bytesWritten = (i + 1) * (100ull << 20);
        s.mbPerSec = i < 12 ? 1000 : 300;
        s.celsius[0] = 45 + static_cast<double>(i);
        sustained.samples.push_back(s);
        sustained.readSamples.push_back(s);
    }
    sustained.sensors.push_back({"nvme0n1 Composite", "", 80, 85});
    sustained.findings = findWriteCache(sustained.samples, {80});
    // Without a drop found, the chart would have no words for that finding, and the comparison
    // would pass without having looked at them.
    ASSERT_TRUE(sustained.findings.cacheEndInterval);
    ScratchDir dir;
    // Both charts are wrapped into functions that take only a path, so that one loop can handle
    // them. They refer to the data above and draw it anew at each call, in the language installed
    // at that moment.
    const auto sustainedChart = [&](const std::string& path) {
        return saveSustainedChart(path, sustained, QSize(800, 400), 1, false);
    };
    const std::vector<DepthChartRow> rows{{QStringLiteral("SEQ1M Q8T1 Read"), 3512, 900, false}};
    const auto depthChart = [&](const std::string& path) {
        return saveChartFile(path, QSize(640, 320), 1, false, QString(),
                             [&](QPainter& painter, const QRectF& area, const ChartColours& c) {
                                 paintDepthChart(painter, area, rows, c);
                             });
    };
    for (const auto& save : std::vector<std::function<std::optional<QString>(const std::string&)>>{
             sustainedChart, depthChart}) {
        // Drawn while no translation is installed. An empty set would make each comparison below
        // succeed, hence the check that follows.
        const std::set<QString> english = chartWords(save, dir.path() + "/en.svg");
        ASSERT_FALSE(english.empty());
        for (const char* language : {"de", "ja"}) {
            SCOPED_TRACE(language);
            UiTranslation translation;
            translation.install({QString::fromLatin1(language)});
            // A word that a language happens to share with English fails here as well, unless
            // chartWords() takes it out.
            for (const QString& word :
                 chartWords(save, dir.path() + "/" + std::string(language) + ".svg"))
                EXPECT_EQ(english.count(word), 0u) << word.toStdString() << " not translated";
        }
    }
}

// The engine's wordings in the window's language, the paths, names and
// figures in them as they were, a reason inside a reason translated too; a
// wording the window does not know stays as it is.
TEST(VerdictLanguage, ReasonsAndMessagesAreTranslatedAroundTheirPaths)
{
    UiTranslation translation;
    translation.install({QStringLiteral("de")});
    // The path holds a blank on purpose: it has to be read up to " without direct I/O" and not to
    // the first space.
    EXPECT_EQ(reasonText("loop device over /var/a b.img without direct I/O: the page cache under "
                         "it serves the data"),
              QString::fromUtf8("Loop-Gerät über /var/a b.img ohne Direct I/O: der Seitencache "
                                "darunter liefert die Daten"));
    // What follows "on ext4: " is a whole reason again and is translated by itself, while both
    // paths and both file system names stay as they are.
    EXPECT_EQ(reasonText("loop device over /a.img on ext4: loop device over /b.img on tmpfs: the "
                         "data is in memory"),
              QString::fromUtf8("Loop-Gerät über /a.img auf ext4: Loop-Gerät über /b.img auf "
                                "tmpfs: die Daten liegen im Speicher"));
    // A reason in brackets that has brackets of its own: the message's bracket closes at the very
    // end, not after "ntfs-3g".
    EXPECT_EQ(messageText(QStringLiteral("cache unverified (FUSE file system (ntfs-3g): it may "
                                         "cache behind the kernel)")),
              QString::fromUtf8("Cache nicht überprüft (FUSE-Dateisystem (ntfs-3g): es kann "
                                "hinter dem Kernel zwischenspeichern)"));
    // The words after the path come from the system and are passed on untouched, so a German
    // sentence may end in English.
    EXPECT_EQ(messageText(QStringLiteral("Cannot create the work directory in /media/x: "
                                         "Read-only file system")),
              QString::fromUtf8("Das Arbeitsverzeichnis kann nicht in /media/x angelegt werden: "
                                "Read-only file system"));
    // No wording matches, so the text stays English, but the line break is written as its octal
    // code and cannot split the line it is shown in.
    EXPECT_EQ(reasonText("a reason of \n tomorrow"), QStringLiteral("a reason of \\012 tomorrow"));
}

// Translated captions may widen the icon buttons and the right-hand column;
// the controls still lie inside their window and apart from each other.
TEST_F(WindowLanguageTest, TranslatedControlsStayInsideTheWindowAndApart)
{
    for (const char* language : {"", "de", "ja"}) {
        SCOPED_TRACE(language);
        UiTranslation translation;
        translation.install({QString::fromLatin1(language)});
        makeDialog();
        DepthDialog& depth = openDepth();
        // This window and the two below are declared after the translation, so they are destroyed
        // before it at the end of each pass.
        HistoryDialog history(nullptr, HistoryDialogOptions{});
        history.setDrive(nullptr);
        history.show();
        SustainedDialog sustained(nullptr);
        sustained.show();
        CapacityDialog capacity(nullptr);
        capacity.show();
        for (QWidget* window :
             {static_cast<QWidget*>(m_dialog.get()), static_cast<QWidget*>(&depth),
              static_cast<QWidget*>(&history), static_cast<QWidget*>(&sustained),
              static_cast<QWidget*>(&capacity)}) {
            std::vector<QWidget*> controls;
            for (QWidget* widget : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // Hidden controls may share a place with visible ones, and a child that is a
                // window of its own is not laid out inside this one.
                if (widget->isVisible() && !widget->isWindow()) controls.push_back(widget);
            }
            for (size_t i = 0; i < controls.size(); ++i) {
                // A child's geometry is given in its parent's coordinates, so it can be compared
                // with the window's rectangle, and with the other children, without converting.
                EXPECT_TRUE(window->rect().contains(controls[i]->geometry()))
                    << controls[i]->objectName().toStdString();
                // Starts after i, so each pair is tested once and no control against itself.
                // Controls that only touch do not count as overlapping.
                for (size_t j = i + 1; j < controls.size(); ++j) {
                    EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                        << controls[i]->objectName().toStdString() << " and "
                        << controls[j]->objectName().toStdString();
                }
            }
        }
        depth.done(QDialog::Rejected);
        // The main window is a member of the fixture and would outlive this pass, so it is
        // destroyed by hand while its language is still installed.
        m_dialog.reset();
    }
}

}  // namespace
}  // namespace velmora::test
