// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The history window on a scratch history: the runs of a drive newest first,
// two picked side by side with their changes and regressions, one figure
// over time, Delete after asking, Copy, a history that cannot be read or is
// empty, one that another program is writing or that cannot be written, the
// keyboard, and the windows that open it.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <thread>

#include "depth_dialog_support.h"
#include "output/card_chunk.h"
#include "tests/history/run_fixtures.h"
#include "tests/support/history_writer.h"
#include "ui/history_dialog.h"

namespace velmora::test {
namespace {

// Writes runs into a results store in a scratch directory, opens the history window on it and
// compares the widgets' contents, and after a deletion the store itself, with what was written.
// Runs go in through a ResultStore separate from the window's; the widgets are then found by
// object name. The window reads and deletes on a worker and shows the outcome through the event
// loop, so a test pumps events until isReading() is false before it trusts the list.
// ReadOnlyFolder and HistoryWriter make the store unwritable or locked. HistoryOpenersTest builds
// on the depth dialog's fixture instead and starts from the windows that lead to the history.
constexpr const char* kAnn = "/media/ann";
constexpr const char* kBob = "/media/bob";

// Well under the ten seconds a writer's lock is waited for: a hang guard.
constexpr int kReadingLimitMs = 5000;

// Until what the window was asked to read is shown; false on a hang.
bool waitForReading(const HistoryDialog& window)
{
    // isReading() also holds while a deletion is under way, so the same wait serves after a delete
    // question has been answered. If nothing is pending it returns true at once.
    return pumpUntil([&] { return !window.isReading(); }, kReadingLimitMs);
}

// A scratch history and a window reading it.
class HistoryDialogTest : public ::testing::Test {
protected:
    // The store has a folder of its own below the scratch directory, so that ReadOnlyFolder can
    // close that folder alone.
    std::string storePath() const { return m_dir.path() + "/velmora/results.sqlite3"; }

    // Sets the drive and start time in its own copy of the run before summarizing, so the summary
    // and the JSON text kept beside it agree. The run must be one that summarizeRun accepts.
    // Returns the new run's id, or -1 if the store did not keep it.
    int64_t keep(Json run, const std::string& drive, const std::string& startedAt)
    {
        run["drive"] = drive;
        run["startedAt"] = startedAt;
        ResultStore store(storePath());
        return store.keep(*summarizeRun(run, nullptr), kFromWindow, "report", run.dump())
            .value_or(-1);
    }
    // Varies the Read figure and leaves the others as the fixture has them, which is why tests can
    // expect the same 2k figure whatever Read speed they pass.
    int64_t keepClassic(double readKbPerSec, const std::string& startedAt,
                        const std::string& drive = kAnn)
    {
        return keep(classicRunFixture(readKbPerSec), drive, startedAt);
    }

    // Makes a new window and waits for its first reading; an empty drive becomes a null item,
    // which lists the runs of all drives. A second call destroys the earlier window, so references
    // taken from it or from get() must not be used afterwards. A hang fails the test but still
    // returns the window.
    HistoryDialog& open(const std::string& drive = kAnn)
    {
        m_window = std::make_unique<HistoryDialog>(nullptr, HistoryDialogOptions{storePath()});
        const DriveItem item = driveAt(drive);
        m_window->setDrive(drive.empty() ? nullptr : &item);
        m_window->show();
        EXPECT_TRUE(waitForReading(*m_window));
        return *m_window;
    }

    template <typename Widget = QWidget>
    Widget& get(const char* name)
    {
        // Searches the whole tree of children for the object name and the type together, so a
        // wrong type is reported as a missing control too. open() must have run first, as m_window
        // is null until then.
        auto* widget = m_window->findChild<Widget*>(QString::fromLatin1(name));
        if (!widget) throw std::runtime_error(std::string("no control ") + name);
        return *widget;
    }
    QTreeWidget& runsList() { return get<QTreeWidget>("m_listRuns"); }
    QTreeWidget& compareTable() { return get<QTreeWidget>("m_tableCompare"); }
    QString status() { return get<QLabel>("m_labelStatus").text(); }

    // The listed runs' ids, top to bottom.
    std::vector<int64_t> listed()
    {
        std::vector<int64_t> ids;
        // Column 0 shows "#" and the id, while the bare id lies in its user role; reading that
        // spares parsing the text.
        for (int i = 0; i < runsList().topLevelItemCount(); ++i)
            ids.push_back(runsList().topLevelItem(i)->data(0, Qt::UserRole).toLongLong());
        return ids;
    }
    // Leaves just the given runs selected. The selection is made in the order of the rows, so the
    // order of the ids has no effect, and an id that is not listed is passed over silently.
    void pick(std::initializer_list<int64_t> ids)
    {
        runsList().clearSelection();
        for (int i = 0; i < runsList().topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = runsList().topLevelItem(i);
            for (const int64_t id : ids)
                if (item->data(0, Qt::UserRole).toLongLong() == id) item->setSelected(true);
        }
    }
    // The comparison's row of a figure: its cells by column.
    QTreeWidgetItem* compareRow(const QString& figure)
    {
        // Without the recursive flag the search covers top-level rows; the figure's name must
        // match column 0 in full. A null result means that the comparison has no such row.
        const QList<QTreeWidgetItem*> rows = compareTable().findItems(figure, Qt::MatchExactly, 0);
        return rows.isEmpty() ? nullptr : rows.front();
    }
    static QString localTime(int day, int hour)
    {
        // Converts through the machine's own time zone, so the expected text holds wherever the
        // test runs: localTime(17, 10) is "2026-12-17 10:00" in UTC and "2026-12-17 11:00" one
        // hour east of it.
        return QDateTime(QDate(2026, 12, day), QTime(hour, 0), Qt::UTC)
            .toLocalTime()
            .toString("yyyy-MM-dd HH:mm");
    }

    // Declared before the window so that it is destroyed after it: the window's worker may still
    // be using the store while the window is going down.
    ScratchDir m_dir;
    std::unique_ptr<HistoryDialog> m_window;
};

TEST_F(HistoryDialogTest, ListsTheRunsOfTheDriveNewestFirstOrOfAllDrives)
{
    // Bob's run lies between Ann's in time, so a listing that ignored the drive would show it in
    // third place instead of leaving it out.
    const int64_t older = keepClassic(100000, "2026-12-17T10:00:00Z");
    const int64_t bobs = keepClassic(90000, "2026-12-18T10:00:00Z", kBob);
    const int64_t depth = keep(depthRunFixture(), kAnn, "2026-12-19T10:00:00Z");
    const int64_t newer = keepClassic(80000, "2026-12-20T10:00:00Z");
    HistoryDialog& window = open();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("VELMORA - History"));
    EXPECT_EQ(listed(), (std::vector<int64_t>{newer, depth, older}));
    QTreeWidgetItem* row = runsList().topLevelItem(2);
    EXPECT_EQ(row->text(0), QStringLiteral("#%1").arg(older));
    EXPECT_EQ(row->text(1), localTime(17, 10));  // stored in UTC, shown in local time
    EXPECT_EQ(row->text(2), QStringLiteral("Classic"));
    EXPECT_EQ(row->text(4), QStringLiteral("ann-laptop"));
    EXPECT_EQ(row->text(5), QStringLiteral("ext4 on sda1"));
    // The window's figures carry the locale's separators, so the expected text is built with the
    // same QLocale: 100000 reads "100,000" in an English one.
    EXPECT_EQ(row->text(6), QStringLiteral("Read %1 KB/s, 2k %2 KB/s")
                                .arg(QLocale().toString(100000), QLocale().toString(20.0, 'f', 1)));
    EXPECT_EQ(row->text(7), QStringLiteral("bypassed, unverified"));
    EXPECT_EQ(runsList().topLevelItem(1)->text(2), QStringLiteral("Queue depth"));
    EXPECT_TRUE(runsList().isColumnHidden(3));  // one drive: no drive column
    // Three of Ann's runs are listed out of four kept, so the second number also counts the run
    // hidden by the drive choice.
    EXPECT_TRUE(status().contains(QStringLiteral("3 of 4"))) << status().toStdString();

    auto& drives = get<QComboBox>("m_comboDrive");
    EXPECT_EQ(drives.currentText(), QString::fromLatin1(kAnn));
    drives.setCurrentIndex(drives.findText(QStringLiteral("All drives")));
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
    // test emits it. The list is checked without waiting: a change of drive has to take effect
    // within the signal.
    emit drives.activated(drives.currentIndex());
    EXPECT_EQ(listed(), (std::vector<int64_t>{newer, depth, bobs, older}));
    EXPECT_FALSE(runsList().isColumnHidden(3));
    EXPECT_EQ(runsList().topLevelItem(2)->text(3), QString::fromLatin1(kBob));

    // Opened without a drive: every drive's.
    open("");
    EXPECT_EQ(listed().size(), 4u);
}

// The older of two picked runs is the baseline; a change worse than 10 % is a
// regression, marked and coloured; a run of another kind measured something else.
TEST_F(HistoryDialogTest, TwoPickedRunsShowTheirChangesAndRegressions)
{
    // The changes are relative to the baseline of 100000: 80000 gives (80000 - 100000) / 100000 =
    // -20.0%, past the 10% limit; 95000 gives -5.0%, within it; 130000 gives +30.0%, a large
    // change but for the better, so it is not marked.
    const int64_t base = keepClassic(100000, "2026-12-17T10:00:00Z");
    const struct {
        double read;
        const char* cell;
        bool regressed;
    } cases[] = {
        {80000, "%1 -20.0% !", true},
        {95000, "%1 -5.0%", false},
        {130000, "%1 +30.0%", false},
    };
    // The cases get the 18th, 19th and 20th, all after the baseline's 17th, so the baseline stays
    // the older run of each pair.
    int day = 18;
    std::vector<int64_t> ids;
    for (const auto& c : cases)
        ids.push_back(keepClassic(c.read, "2026-12-" + std::to_string(day++) + "T10:00:00Z"));
    const int64_t depth = keep(depthRunFixture(), kAnn, "2026-12-25T10:00:00Z");
    open();
    EXPECT_TRUE(get<QLabel>("m_labelCompare").text().startsWith(QStringLiteral("Pick two runs")));
    EXPECT_FALSE(get<QLabel>("m_labelMarks").isVisible());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].cell);
        // The newer run is named first, yet column 1 must be the baseline: its place comes from
        // the runs' age.
        pick({ids[i], base});
        ASSERT_EQ(compareTable().columnCount(), 3);
        EXPECT_EQ(compareTable().headerItem()->text(1), QStringLiteral("#%1").arg(base));
        QTreeWidgetItem* row = compareRow(QStringLiteral("Read KB/s"));
        ASSERT_NE(row, nullptr);
        // The window's figures with the locale's separators.
        EXPECT_EQ(row->text(1), QLocale().toString(100000));
        // arg() replaces %1 alone; the percent sign after the change has no digit behind it and
        // stays. In an English locale the first case becomes "80,000 -20.0% !".
        EXPECT_EQ(row->text(2), QString::fromLatin1(cases[i].cell)
                                    .arg(QLocale().toString(static_cast<int>(cases[i].read))));
        EXPECT_EQ(row->font(2).bold(), cases[i].regressed);
        // Compares two booleans, so the red must be there for a regression and must be absent for
        // the other cases.
        EXPECT_EQ(row->foreground(2).color() == QColor(190, 0, 0), cases[i].regressed);
        const QString runs = get<QLabel>("m_labelCompare").text();
        EXPECT_TRUE(runs.contains(QStringLiteral("#%1").arg(base) + QStringLiteral("  ") +
                                  localTime(17, 10)));
        EXPECT_TRUE(runs.contains(QStringLiteral("(baseline)")));
        EXPECT_FALSE(runs.contains(QStringLiteral("measured something else")));
        EXPECT_TRUE(get<QLabel>("m_labelMarks")
                        .text()
                        .startsWith(QStringLiteral("! worse than #%1 by more than 10%").arg(base)));
    }
    // The classic run of the 18th is older than the queue-depth run of the 25th and so fills
    // column 1, which leaves the run without a Read figure in column 2.
    pick({ids[0], depth});
    EXPECT_TRUE(
        get<QLabel>("m_labelCompare")
            .text()
            .contains(QStringLiteral("Queue depth  ext4 on sda1 (measured something else)")));
    const QTreeWidgetItem* read = compareRow(QStringLiteral("Read KB/s"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(2), QStringLiteral("-"));  // the queue-depth run has no Read
}

// The chosen figure of the listed runs oldest first; the runs of another
// kind or settings hollow, the picked ones ringed, a repeated run's
// interval its error bar.
TEST_F(HistoryDialogTest, OneFigureOverTime)
{
    Json repeated = classicRunFixture(100000, "2026-12-17T10:00:00Z");
    // The interval is put on the first test, the one whose figure is Read KB/s; the other runs
    // have none, so an error bar is expected on the first point alone.
    repeated["tests"][0]["intervals"] = {
        {"kbPerSec", {{"ci95Low", 96000}, {"ci95High", 104500}, {"runs", 5}}}};
    keep(repeated, kAnn, "2026-12-17T10:00:00Z");
    const int64_t second = keepClassic(80000, "2026-12-18T10:00:00Z");
    Json bigger = classicRunFixture(50000);
    // Still a classic run, but with another size setting, which is enough to set it apart: the
    // third point is expected to have otherKey.
    bigger["sizeMb"] = 1000;
    keep(bigger, kAnn, "2026-12-19T10:00:00Z");
    keepClassic(70000, "2026-12-20T10:00:00Z");
    // Bob's run has the latest date but belongs to another drive, so the chart must hold four
    // points out of the five runs kept.
    keepClassic(60000, "2026-12-21T10:00:00Z", kBob);
    open();
    auto& figures = get<QComboBox>("m_comboFigure");
    figures.setCurrentIndex(figures.findText(QStringLiteral("Read KB/s")));
    pick({second});
    // The chart is looked up as a plain QWidget and cast down unchecked, so the object named
    // m_chart has to be a HistoryChartView.
    const auto& chart = static_cast<const HistoryChartView&>(get("m_chart"));
    const FigureHistory& history = chart.history();
    EXPECT_EQ(history.title, QStringLiteral("Read KB/s"));
    EXPECT_EQ(history.unit, QStringLiteral("KB/s"));
    ASSERT_EQ(history.runs.size(), 4u);
    const double values[] = {100000, 80000, 50000, 70000};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(history.runs[i].value, values[i]);
        EXPECT_EQ(history.runs[i].otherKey, i == 2);
        EXPECT_EQ(history.runs[i].picked, i == 1);
        EXPECT_EQ(history.runs[i].interval.has_value(), i == 0);
    }
    EXPECT_EQ(history.runs[0].interval, (std::pair{96000.0, 104500.0}));
    EXPECT_EQ(history.runs[0].startedAt, QDateTime(QDate(2026, 12, 17), QTime(10, 0), Qt::UTC));

    // The chart follows a new figure at once, with no reading to wait for. Its history is fetched
    // again here rather than taken from the earlier reference.
    figures.setCurrentIndex(figures.findText(QStringLiteral("2k ops/min")));
    EXPECT_EQ(chart.history().runs.size(), 4u);
    // 600 operations of 2 KB a minute are 1200 KB in 60 s, the 20.0 KB/s that the list shows for
    // 2k.
    EXPECT_EQ(chart.history().runs[0].value, 600);
}

// Delete, from the button or the key, asks first; Cancel or Escape keeps the
// run, Delete or Enter removes its row and the run from the history.
TEST_F(HistoryDialogTest, DeleteAsksThenRemovesTheRunFromTheListAndTheHistory)
{
    // Each case pairs a way of asking with the key pressed in the question. The question must not
    // run a nested loop of its own, since the test has to get control back to find it and answer
    // it.
    const struct {
        const char* what;
        std::function<void(HistoryDialog&)> ask;
        Qt::Key answer;
        bool deleted;
    } cases[] = {
        {"the Delete key, then Enter",
         [this](HistoryDialog&) { QTest::keyClick(&runsList(), Qt::Key_Delete); }, Qt::Key_Return,
         true},
        {"the Delete key, then Escape",
         [this](HistoryDialog&) { QTest::keyClick(&runsList(), Qt::Key_Delete); }, Qt::Key_Escape,
         false},
        {"the button, then Enter",
         [](HistoryDialog& w) { w.findChild<QAbstractButton*>("m_btnDelete")->click(); },
         Qt::Key_Return, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t kept = keepClassic(100000, "2026-12-17T10:00:00Z");
        const int64_t doomed = keepClassic(80000, "2026-12-18T10:00:00Z");
        HistoryDialog& window = open();
        pick({doomed});
        c.ask(window);
        auto* question = window.findChild<QMessageBox*>(QStringLiteral("deleteQuestion"));
        ASSERT_NE(question, nullptr);
        EXPECT_TRUE(question->text().contains(QStringLiteral("#%1").arg(doomed)));
        EXPECT_EQ(listed().size(), 2u) << "deleted before the answer";
        QTest::keyClick(question, c.answer);
        // Needed after Enter, when the deletion runs on the worker; after Escape nothing is
        // pending and the wait ends at once.
        ASSERT_TRUE(waitForReading(window));
        const std::vector<int64_t> left =
            c.deleted ? std::vector<int64_t>{kept} : std::vector<int64_t>{doomed, kept};
        EXPECT_EQ(listed(), left);
        // A store opened afresh shows what was really written, independent of the rows in the
        // window.
        ResultStore store(storePath());
        EXPECT_EQ(store.run(doomed).has_value(), !c.deleted);
        EXPECT_TRUE(store.run(kept).has_value());
        // The cases share one store, so both runs are taken out again; otherwise the next case
        // would list more than its own two. After a confirmed deletion the second call has nothing
        // left to remove.
        store.remove(kept);
        store.remove(doomed);
    }
}

TEST_F(HistoryDialogTest, CopyPutsTheListOrTheComparisonOnTheClipboard)
{
    const int64_t older = keepClassic(100000, "2026-12-17T10:00:00Z");
    const int64_t newer = keepClassic(80000, "2026-12-18T10:00:00Z");
    HistoryDialog& window = open();
    QAbstractButton& copy = get<QAbstractButton>("m_btnCopyText");
    copy.click();
    const QString list = QGuiApplication::clipboard()->text();
    EXPECT_EQ(list, window.shownText());
    // The space after the id keeps "#1 " from matching the start of "#10".
    EXPECT_LT(list.indexOf(QStringLiteral("#%1 ").arg(newer)),
              list.indexOf(QStringLiteral("#%1 ").arg(older)));
    EXPECT_TRUE(
        list.contains(QStringLiteral("Read 80000 KB/s, 2k 20.0 KB/s  (bypassed, unverified)")));

    pick({older, newer});
    copy.click();
    const QString comparison = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(comparison.contains(QStringLiteral("(baseline)")));
    // Each " +" stands for one or more spaces, the padding between columns, not for a plus sign.
    // The newlines at both ends pin the match to a whole line. Figures are copied as plain digits,
    // without the locale's separators that the window shows.
    EXPECT_TRUE(comparison.contains(
        QRegularExpression(QStringLiteral("\nRead KB/s +100000 +80000 -20.0% !\n"))))
        << comparison.toStdString();
    EXPECT_TRUE(
        comparison.contains(QStringLiteral("! worse than #%1 by more than 10%").arg(older)));
}

// What the window says where it has no runs to list.
// The background menu's "Save Card..." draws the one picked run's card,
// which carries the run as the history keeps it; with two picked it is off.
TEST_F(HistoryDialogTest, SaveCardDrawsThePickedRunsCard)
{
    const int64_t older = keepClassic(100000, "2026-12-17T10:00:00Z");
    const int64_t newer = keepClassic(80000, "2026-12-18T10:00:00Z");
    HistoryDialog& window = open();
    // Opens the background menu by a context menu event and returns whether the entry is enabled,
    // triggering it if asked. A menu run in a nested loop would block sendEvent(), so the work is
    // queued beforehand: the timer fires inside that loop, finds the active popup, reads the entry
    // and closes the menu, which lets sendEvent() return.
    const auto menuEntry = [&](bool trigger) {
        bool enabled = false;
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions()) {
                    if (action->text() != QStringLiteral("Save Card...")) continue;
                    enabled = action->isEnabled();
                    if (trigger && enabled) action->trigger();
                }
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 10),
                                window.mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(&window, &event);
        // Serves the timer if no nested loop has done so. It must not fire after the return, as it
        // refers to this call's local variables.
        QCoreApplication::processEvents();
        return enabled;
    };
    pick({older, newer});
    EXPECT_FALSE(menuEntry(false));
    pick({older});
    ASSERT_TRUE(menuEntry(true));
    auto* files = window.findChild<QFileDialog*>(QStringLiteral("saveCardDialog"));
    ASSERT_TRUE(files);
    const std::string path = m_dir.path() + "/card.png";
    // Stands in for the user's choice of a file; the signal goes straight to the window, and the
    // card must be written by the time it returns, because the file is read right after.
    emit files->fileSelected(QString::fromStdString(path));
    files->reject();
    std::ifstream card(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(card)),
                            std::istreambuf_iterator<char>());
    std::string error;
    const std::optional<std::string> carried = runJsonOfCard(bytes, error);
    ASSERT_TRUE(carried) << error;
    // The text from the card is compared with the stored text as it is, so even a change of
    // spacing or key order would fail.
    EXPECT_EQ(ResultStore(storePath()).run(older)->json, *carried);
}

TEST_F(HistoryDialogTest, AHistoryThatCannotBeReadOrIsEmptySaysSo)
{
    // A regular file used as a folder name makes a path that cannot be created or opened, whatever
    // rights the test runs with.
    const std::string file = m_dir.path() + "/a-file";
    std::ofstream(file) << "not a folder";
    const struct {
        std::string path;
        QString said;
    } cases[] = {
        {file + "/results.sqlite3", QStringLiteral("cannot")},
        {m_dir.path() + "/new/results.sqlite3",
         QStringLiteral("No runs kept yet in ") + QString::fromStdString(m_dir.path())},
        {"",
         historyDisabled() ? QStringLiteral("The history is off") : QStringLiteral("No history")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Built here rather than by open(), which is tied to storePath(). With no drive set, an
        // empty list cannot come from filtering by drive.
        HistoryDialog window(nullptr, HistoryDialogOptions{c.path});
        window.setDrive(nullptr);
        ASSERT_TRUE(waitForReading(window));
        const QString said = window.findChild<QLabel*>(QStringLiteral("m_labelStatus"))->text();
        EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
        EXPECT_EQ(window.findChild<QTreeWidget*>(QStringLiteral("m_listRuns"))->topLevelItemCount(),
                  0);
    }
}

// The window reads and deletes on a worker: it opens at once, lists what
// another program writing the history has not yet committed away, and goes
// on while a deletion waits for that program's lock; a window closed then
// lets the deletion finish first.
TEST_F(HistoryDialogTest, AnotherProgramWritingTheHistoryNeverHoldsTheWindow)
{
    const int64_t kept = keepClassic(100000, "2026-12-17T10:00:00Z");
    const int64_t doomed = keepClassic(80000, "2026-12-18T10:00:00Z");
    const int64_t later = keepClassic(90000, "2026-12-19T10:00:00Z");
    // The writer holds its lock from here until release(), so the window's first reading happens
    // wholly under the lock.
    auto writer = std::make_unique<HistoryWriter>(storePath());
    ASSERT_TRUE(writer->holding());

    m_window = std::make_unique<HistoryDialog>(nullptr, HistoryDialogOptions{storePath()});
    const DriveItem item = driveAt(kAnn);
    m_window->setDrive(&item);
    m_window->show();
    // No events have been pumped since the window was made, so the worker's result cannot have
    // arrived: the message and the empty list are what a user sees first.
    EXPECT_EQ(status().toStdString(), "Reading the history…");
    EXPECT_TRUE(listed().empty());
    ASSERT_TRUE(waitForReading(*m_window));
    EXPECT_EQ(listed(), (std::vector<int64_t>{later, doomed, kept}));
    // That phrase opens the line about a history that cannot be kept; a lock held by another
    // program must not be reported as such a problem.
    EXPECT_EQ(status().indexOf(QStringLiteral("The history says")), -1) << status().toStdString();

    pick({doomed});
    m_window->onDelete();
    auto* question = m_window->findChild<QMessageBox*>(QStringLiteral("deleteQuestion"));
    ASSERT_NE(question, nullptr);
    QElapsedTimer answered;
    answered.start();
    QTest::keyClick(question, Qt::Key_Return);
    // The lock is still held here, so a deletion made on the window's own thread would sit out the
    // ten-second wait for it and exceed the limit of 5000 ms.
    EXPECT_LT(answered.elapsed(), kReadingLimitMs) << "the window waited for the writer";
    EXPECT_EQ(status().toStdString(), "Deleting #" + std::to_string(doomed) + " from the history…");
    // The window's events go on meanwhile; the deletion waits.
    EXPECT_FALSE(pumpUntil([&] { return !m_window->isReading(); }, 300));
    // The release has to come within the ten seconds the deletion waits for the lock, or the run
    // would stay listed.
    writer->release();
    ASSERT_TRUE(waitForReading(*m_window));
    EXPECT_EQ(listed(), (std::vector<int64_t>{later, kept}));
    EXPECT_TRUE(status().startsWith(QStringLiteral("Runs listed: 2 of 2")))
        << status().toStdString();

    // Closed while the deletion waits: the window goes once it is done.
    writer = std::make_unique<HistoryWriter>(storePath());
    ASSERT_TRUE(writer->holding());
    pick({later});
    m_window->onDelete();
    QTest::keyClick(m_window->findChild<QMessageBox*>(QStringLiteral("deleteQuestion")),
                    Qt::Key_Return);
    ASSERT_TRUE(m_window->isReading());
    // Destroying the window blocks this thread until the deletion is done, and the deletion needs
    // the lock, so another thread has to release it. The 300 ms let the destruction begin first.
    // The writer is captured by reference and must stay alive until the join.
    std::thread releaser([&writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        writer->release();
    });
    m_window.reset();
    releaser.join();
    writer.reset();
    ResultStore store(storePath(), HistoryAccess::Read);
    EXPECT_FALSE(store.run(later).has_value());
    EXPECT_TRUE(store.run(kept).has_value());
}

// A folder that cannot be written, as a read-only mount makes it: a
// read-only bind mount over itself where the test may mount (as root, where
// modes do not bind), else modes 0500 on the folder and 0400 on its files.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string path) : m_path(std::move(path))
    {
        // Mode 0500 still lets the owner list and enter the folder but not create files in it, so
        // the history remains readable. Root is not held back by modes and takes the mount below
        // instead.
        if (geteuid() != 0) {
            for (const std::string& name : ScratchDir::treeOf(m_path))
                chmod((m_path + "/" + name).c_str(), 0400);
            m_chmodded = chmod(m_path.c_str(), 0500) == 0;
            if (!m_chmodded)
                m_why = "cannot change the mode of " + m_path + ": " + std::strerror(errno);
            return;
        }
        // Linux ignores the read-only flag when a bind mount is first made, so it takes a second
        // call that remounts it. If that one fails, m_mounted stays true and the destructor still
        // removes the writable mount.
        m_mounted = mount(m_path.c_str(), m_path.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (!m_mounted ||
            mount(nullptr, m_path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            m_why = "cannot mount " + m_path + " read-only: " + std::strerror(errno);
    }
    ~ReadOnlyFolder()
    {
        // The object ends with the test body, while the fixture's window still exists. A lazy
        // unmount succeeds even if that window has a file open there.
        if (m_mounted) umount2(m_path.c_str(), MNT_DETACH);
        // The files keep mode 0400: deleting them takes write permission on the folder, which this
        // gives back before the scratch directory goes.
        if (m_chmodded) chmod(m_path.c_str(), 0700);
    }
    // A copy would undo the mount or the mode a second time, and the first of the two to go would
    // end the protection early.
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Empty once the folder is read-only.
    const std::string& why() const { return m_why; }

private:
    std::string m_path;
    std::string m_why;
    bool m_mounted = false;
    bool m_chmodded = false;
};

TEST_F(HistoryDialogTest, AHistoryThatCannotBeWrittenIsListedWithWhyRunsCannotBeKept)
{
    // The runs have to be kept before the folder is closed, as keep() writes to the same store.
    const int64_t older = keepClassic(100000, "2026-12-17T10:00:00Z");
    const int64_t newer = keepClassic(80000, "2026-12-18T10:00:00Z");
    const ReadOnlyFolder folder(m_dir.path() + "/velmora");
    if (!folder.why().empty()) GTEST_SKIP() << folder.why();
    open();
    EXPECT_EQ(listed(), (std::vector<int64_t>{newer, older}));
    const QString said = status();
    EXPECT_TRUE(said.startsWith(QStringLiteral("The history says: runs cannot be kept in ") +
                                QString::fromStdString(storePath()) + QStringLiteral(": ")))
        << said.toStdString();
    // A "; " would mean that several messages had been joined; the reason is to be given once.
    EXPECT_EQ(said.count(QStringLiteral("; ")), 0) << "one line: " << said.toStdString();
    EXPECT_EQ(said.count(QLatin1Char('\n')), 0) << said.toStdString();
}

TEST_F(HistoryDialogTest, TabReachesEveryControl)
{
    keepClassic(100000, "2026-12-17T10:00:00Z");
    HistoryDialog& window = open();
    window.activateWindow();
    // focusWidget() is null while no window is active, and the loop below dereferences it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), &runsList());
    std::set<QString> reached;
    // Twelve steps are more than one round of the seven controls. The set swallows the repeats, so
    // the comparison fails both for a control that Tab misses and for an unexpected one that takes
    // the focus.
    for (int i = 0; i < 12; ++i) {
        reached.insert(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const std::set<QString> controls{"m_btnCopyText", "m_btnDelete", "m_btnReport",
                                     "m_comboDrive",  "m_listRuns",  "m_tableCompare",
                                     "m_comboFigure"};
    EXPECT_EQ(reached, controls);
}

// The main window's background menu, and the History buttons of the
// queue-depth and sustained write windows, open it on their drive's runs and
// the history they were given.
class HistoryOpenersTest : public DepthDialogFixture {
protected:
    HistoryOpenersTest()
    {
        // Set in the constructor because makeDialog() hands m_depthOptions to the dialog; a path
        // set after that call would not reach it.
        m_depthOptions.sustained.history.storePath = m_scratch.path() + "/history/results.sqlite3";
        Json run = classicRunFixture();
        // makeDialog() lists the scratch directory as its one drive, so the run has to carry the
        // same path or the opened window would filter it out.
        run["drive"] = m_scratch.path();
        ResultStore store(m_depthOptions.sustained.history.storePath);
        m_id = store.keep(*summarizeRun(run, nullptr), kFromWindow, "", run.dump()).value_or(-1);
    }
    // Checks the window found below the opener, then closes it. A failing ASSERT leaves this
    // helper but not the test that called it.
    void expectOpened(QWidget& opener)
    {
        auto* window = opener.findChild<HistoryDialog*>();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowModality(), Qt::NonModal);
        ASSERT_TRUE(waitForReading(*window));
        auto* list = window->findChild<QTreeWidget*>(QStringLiteral("m_listRuns"));
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("#%1").arg(m_id));
        EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("m_comboDrive"))->currentText(),
                  QString::fromStdString(m_scratch.path()));
        window->reject();
    }
    int64_t m_id = 0;
};

TEST_F(HistoryOpenersTest, TheMainWindowsMenuAndTheOtherWindowsButtonsOpenIt)
{
    BenchDialog& main = makeDialog();
    main.show();
    const std::unique_ptr<QMenu> menu = main.createContextMenu();
    // The entry is triggered on the menu object directly; the menu itself is never shown.
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("History...")) action->trigger();
    expectOpened(main);

    DepthDialog& depth = openDepth();
    QTest::mouseClick(&inDepth("m_btnHistory"), Qt::LeftButton);
    expectOpened(depth);

    QTest::mouseClick(&inDepth("m_btnSustained"), Qt::LeftButton);
    auto* sustained = depth.findChild<SustainedDialog*>();
    ASSERT_NE(sustained, nullptr);
    // Looked up below the sustained write window itself, since the queue-depth window has a button
    // of the same name.
    QTest::mouseClick(sustained->findChild<QWidget*>(QStringLiteral("m_btnHistory")),
                      Qt::LeftButton);
    expectOpened(*sustained);
}

}  // namespace
}  // namespace velmora::test
