// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The drive, size and copy-size lists: their texts, item values and defaults,
// and what the run reads back from them.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <sys/stat.h>

#include "controls/hint_window.h"
#include "dialog_support.h"
#include "res/fonts.h"
#include "ui/drive_list.h"

namespace velmora::test {
namespace {

class DialogListsTest : public DialogFixture {};

std::vector<QString> textsOf(QComboBox& list)
{
    std::vector<QString> texts;
    for (int i = 0; i < list.count(); ++i) texts.push_back(list.itemText(i));
    return texts;
}

TEST_F(DialogListsTest, SizeListsHoldTheirTextsValuesAndDefaults)
{
    BenchDialog& dlg = makeDialog();
    struct Case {
        const char* member;
        std::vector<std::pair<const char*, uint32_t>> items;
        int defaultIndex;
    };
    const Case cases[] = {
        {"m_comboSize",
         {{"1MB", 1},
          {"2MB", 2},
          {"4MB", 4},
          {"8MB", 8},
          {"10MB", 10},
          {"20MB", 20},
          {"40MB", 40},
          {"50MB", 50},
          {"100MB", 100},
          {"200MB", 200},
          {"500MB", 500},
          {"1000MB", 1000},
          {"2000MB", 2000}},
         8},
        {"m_comboCopySize",
         {{"1MB", 1048576},
          {"4MB", 4194304},
          {"10MB", 10485760},
          {"20MB", 20971520},
          {"40MB", 41943040}},
         0},
    };
    for (const Case& c : cases) {
        QComboBox& list = get<QComboBox>(c.member);
        EXPECT_FALSE(list.isEditable()) << c.member;
        ASSERT_EQ(list.count(), static_cast<int>(c.items.size())) << c.member;
        for (int i = 0; i < list.count(); ++i) {
            EXPECT_EQ(list.itemText(i), QString::fromLatin1(c.items[i].first))
                << c.member << " " << i;
            EXPECT_EQ(list.itemData(i).toUInt(), c.items[i].second) << c.member << " " << i;
        }
        EXPECT_EQ(list.currentIndex(), c.defaultIndex) << c.member;
    }
    // What a press takes for the run: a count of MB, and a count of bytes.
    const ClassicSettings settings = dlg.takeSettings(kMaskAll);
    EXPECT_EQ(settings.sizeMb, std::optional<uint32_t>(100));
    EXPECT_EQ(settings.copySizeBytes, std::optional<uint32_t>(1048576));
}

TEST_F(DialogListsTest, DriveItemsInOrderWithTheHomeFileSystemSelected)
{
    BenchDialog& dlg = makeDialog({driveAt("/"), driveAt("/home/ann", "Hard Disk", true),
                                   driveAt("/media/ann/USB", "Removable")});
    QComboBox& drives = get<QComboBox>("m_comboDrive");
    EXPECT_EQ(textsOf(drives),
              (std::vector<QString>{
                  QStringLiteral("/ (Hard Disk)"), QStringLiteral("/home/ann (Hard Disk)"),
                  QStringLiteral("/media/ann/USB (Removable)"), QStringLiteral("Other folder…")}));
    EXPECT_EQ(drives.currentIndex(), 1);
    EXPECT_EQ(dlg.takeRequest().driveRoot, std::optional<std::string>("/home/ann"));
}

// A mount path that is not UTF-8 reaches the run byte for byte.
TEST_F(DialogListsTest, DriveTextKeepsItsBytes)
{
    const std::string latin1Path = "/media/caf\xe9";
    BenchDialog& dlg = makeDialog({driveAt(latin1Path, "Removable")});
    EXPECT_EQ(dlg.takeRequest().driveRoot, std::optional<std::string>(latin1Path));
}

// A mount point with a newline or an escape character shows them escaped, on
// one line, a backslash too (so a real "\012" reads apart from a newline),
// and still reaches the run as it is.
TEST_F(DialogListsTest, ControlCharactersInADriveNameAreShownEscaped)
{
    const std::string oddPath = "/media/ann/two\nlines\x1b[2J\\012";
    BenchDialog& dlg = makeDialog({driveAt(oddPath, "Removable")});
    EXPECT_EQ(get<QComboBox>("m_comboDrive").itemText(0),
              QStringLiteral("/media/ann/two\\012lines\\033[2J\\134012 (Removable)"));
    EXPECT_EQ(dlg.takeRequest().driveRoot, std::optional<std::string>(oddPath));
}

// With no drive there is no selection, and a run ends at once: nothing is
// disabled, no score changes, the dialog is idle again.
TEST_F(DialogListsTest, EmptyDriveListMakesRunsEndAtOnce)
{
    BenchDialog& dlg = makeDialog({});
    EXPECT_EQ(get<QComboBox>("m_comboDrive").currentIndex(), -1);
    EXPECT_EQ(dlg.takeRequest().driveRoot, std::nullopt);

    dlg.setValue(kScoreDisk, 7);
    dlg.startRun(kMaskAll);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(dlg.getValue(kScoreDisk), 7);
    EXPECT_FALSE(get("m_btnRead").isEnabled());  // enableControls(true) never came
    EXPECT_EQ(m_files.calls[Call::CreateDirectory], 0);
}

// A drive item too wide for the closed list drops its kind, then the start
// of its path: the end of a mount path is what tells drives apart.
TEST(DriveItemElision, TheEndOfThePathStays)
{
    const QFontMetrics metrics(gothicUiFont(9));
    const QString e(QChar(0x2026));
    // Qt's eliding wants a pixel or two beyond the advance of what it keeps.
    auto width = [&](const char* text) {
        return metrics.horizontalAdvance(QString::fromUtf8(text)) + 2;
    };
    const struct {
        const char* text;
        int widthPx;
        QString shown;
    } cases[] = {
        {"/dev/shm (RAM Disk)", 400, QStringLiteral("/dev/shm (RAM Disk)")},
        {"/dev/shm (RAM Disk)", width("/dev/shm"), QStringLiteral("/dev/shm")},
        {"/var/tmp (Hard Disk)", width("/var/tmp (Hard Disk)") - 3, QStringLiteral("/var/tmp")},
        {"/media/user/My Passport Ultra 4TB (Removable)", width("…Ultra 4TB"),
         e + QStringLiteral("Ultra 4TB")},
        {"/media/ann/Photos (2019) (Removable)", width("…os (2019)"),
         e + QStringLiteral("os (2019)")},
        {"/a/path/without/any/kind", width("…any/kind"), e + QStringLiteral("any/kind")},
        {"/media/ann/USB stick (Removable)", 1, e},  // no room even for the ellipsis
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.widthPx));
        EXPECT_EQ(elideDriveItem(QString::fromUtf8(c.text), metrics, c.widthPx), c.shown);
    }
}

// In the window: every drive can be told apart while the list is closed, the
// right-hand column widening where it must (the test buttons stay put); the
// closed list draws the shortened item as a plain list holding only that text
// would; the open list shows each item whole, whatever the style; screen
// readers and the hint are given the whole item.
TEST_F(DialogListsTest, DrivesAreToldApartClosedAndShownWholeOpen)
{
    const std::pair<const char*, const char*> drives[] = {
        {"/media/ann/USB stick", "Removable"},
        {"/dev/shm", "RAM Disk"},
        {"/home/ann/data/projects/measurements", "Hard Disk"},
        {"/srv/a/projects/measurements", "Hard Disk"},
        {"/var/tmp", "Hard Disk"},
    };
    BenchDialog& plainDialog = makeDialog({driveAt("/var/tmp", "Hard Disk")});
    const QRect readAt = get("m_btnRead").geometry();
    const int plainWidthPx = plainDialog.width();
    std::vector<DriveItem> items;
    for (const auto& [path, kind] : drives) items.push_back(driveAt(path, kind));
    makeDialog(items).show();
    m_dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    auto& list = get<DriveList>("m_comboDrive");
    EXPECT_EQ(list.width(), get<QComboBox>("m_comboSize").width());
    EXPECT_GT(m_dialog->width(), plainWidthPx) << "two drives ending alike widen the column";
    EXPECT_EQ(get("m_btnRead").geometry(), readAt);
    EXPECT_TRUE(list.closedItemsDistinct());
    auto* tip = m_dialog->findChild<HintWindow*>();
    ASSERT_NE(tip, nullptr);

    for (int i = 0; i < static_cast<int>(std::size(drives)); ++i) {
        list.setCurrentIndex(i);
        const QString whole = list.itemText(i);
        SCOPED_TRACE(whole.toStdString());
        const QString path = QString::fromUtf8(drives[i].first);
        const QString closed = list.closedText();
        EXPECT_TRUE(closed == whole || closed == path || path.endsWith(closed.mid(1)))
            << closed.toStdString();
        QComboBox plain(m_dialog.get());
        plain.setGeometry(list.geometry());
        plain.addItem(list.closedText());
        EXPECT_EQ(list.grab().toImage(), plain.grab().toImage())
            << "the closed face shows the shortened text";
        EXPECT_TRUE(list.accessibleDescription().startsWith(whole + QLatin1Char('\n')))
            << list.accessibleDescription().toStdString();
        const QPointF inside(5, 5);
        QEnterEvent enter(inside, list.mapTo(m_dialog.get(), inside), list.mapToGlobal(inside));
        tip->relayEvent(&list, &enter);
        const QStringList hint = tip->currentState().hintText.split(QLatin1Char('\n'));
        // The free space where the drive is there to ask (/var/tmp, /dev/shm).
        const bool there = QDir(path).exists();
        ASSERT_EQ(hint.size(), there ? 4 : 3) << hint.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(hint[1], whole);
        EXPECT_EQ(hint[2], QStringLiteral("Storage: ext4"));
        if (there) {
            EXPECT_TRUE(hint[3].endsWith(QStringLiteral(" MB free"))) << hint[3].toStdString();
        }
        QEvent leave(QEvent::Leave);
        tip->relayEvent(&list, &leave);
    }

    for (const QString& styleName : QStyleFactory::keys()) {
        SCOPED_TRACE(styleName.toStdString());
        std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        list.setStyle(style.get());
        list.showPopup();
        QAbstractItemView* view = list.view();
        for (int i = 0; i < list.count(); ++i) {
            const QModelIndex index = list.model()->index(i, 0);
            EXPECT_GE(view->viewport()->width(), view->sizeHintForIndex(index).width()) << i;
        }
        list.hidePopup();
        list.setStyle(nullptr);
    }
}

// On this machine: the selected drive is the file system of the home directory.
TEST(DialogListsOfThisMachine, DefaultDriveHoldsTheHomeDirectory)
{
    BenchDialog dlg;
    auto& drives = control<QComboBox>(dlg, "m_comboDrive");
    ASSERT_GT(drives.count(), 0);
    const std::optional<std::string> selected = dlg.takeRequest().driveRoot;
    ASSERT_TRUE(selected);
    struct stat root {
    }, home{};
    ASSERT_EQ(stat(selected->c_str(), &root), 0) << *selected;
    ASSERT_EQ(stat(QDir::homePath().toLocal8Bit().constData(), &home), 0);
    EXPECT_EQ(root.st_dev, home.st_dev) << *selected;
}

}  // namespace
}  // namespace velmora::test
