// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The drive, size and copy-size lists: their texts, item values and defaults,
// and what the run reads back from them.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleFactory>
#include <QDir>
#include <sys/stat.h>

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
         {{"1MB", 1}, {"2MB", 2}, {"4MB", 4}, {"8MB", 8}, {"10MB", 10}, {"20MB", 20},
          {"40MB", 40}, {"50MB", 50}, {"100MB", 100}, {"200MB", 200}, {"500MB", 500},
          {"1000MB", 1000}, {"2000MB", 2000}},
         8},
        {"m_comboCopySize",
         {{"1MB", 1048576}, {"4MB", 4194304}, {"10MB", 10485760}, {"20MB", 20971520},
          {"40MB", 41943040}},
         0},
    };
    for (const Case& c : cases) {
        QComboBox& list = get<QComboBox>(c.member);
        EXPECT_FALSE(list.isEditable()) << c.member;
        ASSERT_EQ(list.count(), static_cast<int>(c.items.size())) << c.member;
        for (int i = 0; i < list.count(); ++i) {
            EXPECT_EQ(list.itemText(i), QString::fromLatin1(c.items[i].first)) << c.member << " " << i;
            EXPECT_EQ(list.itemData(i).toUInt(), c.items[i].second) << c.member << " " << i;
        }
        EXPECT_EQ(list.currentIndex(), c.defaultIndex) << c.member;
    }
    // What a press takes for the run: a count of MB, and a count of bytes.
    const RunRequest request = dlg.takeRequest(kMaskAll);
    EXPECT_EQ(request.sizeMb, std::optional<uint32_t>(100));
    EXPECT_EQ(request.copySizeBytes, std::optional<uint32_t>(1048576));
}

TEST_F(DialogListsTest, DriveItemsInOrderWithTheHomeFileSystemSelected)
{
    BenchDialog& dlg = makeDialog({driveAt("/"), driveAt("/home/ann", "Hard Disk", true),
                                 driveAt("/media/ann/USB", "Removable")});
    QComboBox& drives = get<QComboBox>("m_comboDrive");
    EXPECT_EQ(textsOf(drives), (std::vector<QString>{QStringLiteral("/ (Hard Disk)"),
                                                     QStringLiteral("/home/ann (Hard Disk)"),
                                                     QStringLiteral("/media/ann/USB (Removable)")}));
    EXPECT_EQ(drives.currentIndex(), 1);
    EXPECT_EQ(dlg.takeRequest(kMaskAll).driveRoot, std::optional<std::string>("/home/ann"));
}

// A mount path that is not UTF-8 reaches the run byte for byte.
TEST_F(DialogListsTest, DriveTextKeepsItsBytes)
{
    const std::string latin1Path = "/media/caf\xe9";
    BenchDialog& dlg = makeDialog({driveAt(latin1Path, "Removable")});
    EXPECT_EQ(dlg.takeRequest(kMaskAll).driveRoot, std::optional<std::string>(latin1Path));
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
    EXPECT_EQ(dlg.takeRequest(kMaskAll).driveRoot, std::optional<std::string>(oddPath));
}

// With no drive there is no selection, and a run ends at once: nothing is
// disabled, no score changes, the dialog is idle again.
TEST_F(DialogListsTest, EmptyDriveListMakesRunsEndAtOnce)
{
    BenchDialog& dlg = makeDialog({});
    EXPECT_EQ(get<QComboBox>("m_comboDrive").currentIndex(), -1);
    EXPECT_EQ(dlg.takeRequest(kMaskAll).driveRoot, std::nullopt);

    dlg.setValue(kScoreDisk, 7);
    dlg.startRun(kMaskAll);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(dlg.getValue(kScoreDisk), 7);
    EXPECT_FALSE(get("m_btnRead").isEnabled());  // enableControls(true) never came
    EXPECT_EQ(m_files.calls[Call::CreateDirectory], 0);
}

// A drive item too wide for the closed list keeps its kind whole and loses the
// middle of its path; one that fits, or a list wide enough, shows it whole.
TEST(DriveItemElision, TheKindStaysWholeAndThePathLosesItsMiddle)
{
    const QFontMetrics metrics(gothicUiFont(9));
    const QString ellipsis(QChar(0x2026));
    const struct {
        const char* text;
        const char* kind;  // what must stay whole at the end; empty: none
        int widthPx;
    } cases[] = {
        {"/dev/shm (RAM Disk)", "(RAM Disk)", 400},
        {"/dev/shm (RAM Disk)", "(RAM Disk)", 90},
        {"/media/ann/USB stick (Removable)", "(Removable)", 82},
        {"/media/ann/USB stick (Removable)", "(Removable)", 120},
        {"/media/ann/Photos (2019) (Removable)", "(Removable)", 120},
        {"/media/ann/USB stick (Removable)", "(Removable)", 30},  // narrower than the kind
        {"/a/path/without/any/kind/at/all", "", 80},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString kind = QString::fromUtf8(c.kind);
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.widthPx));
        const QString shown = elideDriveItem(text, metrics, c.widthPx);
        if (metrics.horizontalAdvance(text) <= c.widthPx) {
            EXPECT_EQ(shown, text);
            continue;
        }
        EXPECT_TRUE(shown.contains(ellipsis)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(kind.isEmpty() ? QString(text.back()) : kind)) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(text.front()) || shown.startsWith(ellipsis)) << shown.toStdString();
        if (metrics.horizontalAdvance(ellipsis + kind) <= c.widthPx) {
            EXPECT_LE(metrics.horizontalAdvance(shown), c.widthPx) << shown.toStdString();
        }
    }
    EXPECT_EQ(elideDriveItem(QStringLiteral("/media/ann/USB stick (Removable)"), metrics, 30),
              ellipsis + QStringLiteral("(Removable)"));
    const QString roomForSome = elideDriveItem(QStringLiteral("/media/ann/USB stick (Removable)"), metrics,
                                               metrics.horizontalAdvance(QStringLiteral("/med…ck(Removable)")));
    EXPECT_TRUE(roomForSome.startsWith(QStringLiteral("/m")) && roomForSome.contains(QStringLiteral("k(Removable)")))
        << roomForSome.toStdString();
}

// In the window: the drive list keeps the column's width and draws the
// shortened item as a plain list holding only that text would; the open list
// shows each item whole, whatever the style; screen readers are given the
// whole item.
TEST_F(DialogListsTest, LongDriveItemsShowTheirKindClosedAndWholeOpen)
{
    const std::pair<const char*, const char*> drives[] = {
        {"/media/ann/USB stick", "Removable"},
        {"/dev/shm", "RAM Disk"},
        {"/home/ann/data/projects/measurements", "Hard Disk"},
    };
    std::vector<DriveItem> items;
    for (const auto& [path, kind] : drives) items.push_back(driveAt(path, kind));
    makeDialog(items).show();
    auto& list = get<DriveList>("m_comboDrive");
    EXPECT_EQ(list.width(), get<QComboBox>("m_comboSize").width());

    for (int i = 0; i < list.count(); ++i) {
        list.setCurrentIndex(i);
        const QString whole = list.itemText(i);
        SCOPED_TRACE(whole.toStdString());
        EXPECT_TRUE(list.closedText().endsWith(QStringLiteral("(%1)").arg(QString::fromUtf8(drives[i].second))))
            << list.closedText().toStdString();
        QComboBox plain(m_dialog.get());
        plain.setGeometry(list.geometry());
        plain.addItem(list.closedText());
        EXPECT_EQ(list.grab().toImage(), plain.grab().toImage()) << "the closed face shows the shortened text";
        EXPECT_TRUE(list.accessibleDescription().startsWith(whole + QLatin1Char('\n')))
            << list.accessibleDescription().toStdString();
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
    const std::optional<std::string> selected = dlg.takeRequest(kMaskAll).driveRoot;
    ASSERT_TRUE(selected);
    struct stat root {}, home {};
    ASSERT_EQ(stat(selected->c_str(), &root), 0) << *selected;
    ASSERT_EQ(stat(QDir::homePath().toLocal8Bit().constData(), &home), 0);
    EXPECT_EQ(root.st_dev, home.st_dev) << *selected;
}

}  // namespace
}  // namespace velmora::test
