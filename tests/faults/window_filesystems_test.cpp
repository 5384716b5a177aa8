// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The window's runs, through RunHost, on real file systems the test mounts:
// read-only, full, each kind a user meets, and a close during a run. What the
// user sees is the scores and the one box that lists the run's failures.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>

#include <QComboBox>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "dialog_support.h"
#include "mounted_fs.h"
#include "tree_state.h"

namespace velmora::faults {
namespace {

using test::DialogFixture;
using test::driveAt;

#define SKIP_UNLESS_MOUNTED(fs) \
    if (!(fs).mounted()) GTEST_SKIP() << (fs).name() << " not mounted: " << (fs).why()

constexpr ScoreId kEveryScore[] = {kScoreRead, kScoreWrite, kScoreRandomRead, kScoreRandomWrite,
                                   kScore2K,   kScore32K,   kScore256K,       kScoreVariable,
                                   kScoreAll,  kScoreDisk,  kScoreCopy};

class WindowFaultTest : public DialogFixture {
protected:
    WindowFaultTest() { m_probeStack = nullptr; }  // the real mounts' own stacks

    // The failure box's lines; empty when the run showed none. Its text above
    // the lines is kept in boxText.
    std::vector<std::string> boxLines()
    {
        std::vector<std::string> lines;
        auto* box = m_dialog->findChild<QMessageBox*>();
        if (!box) return lines;
        m_boxText = box->text().toStdString();
        for (const QString& line : box->informativeText().split(QLatin1Char('\n')))
            lines.push_back(line.toStdString());
        box->close();
        return lines;
    }

    std::string m_boxText;

    // Picks the 1 MB entry of the size list (the list starts at 100 MB).
    void chooseOneMegabyte()
    {
        auto& sizes = get<QComboBox>("m_comboSize");
        sizes.setCurrentIndex(sizes.findData(1u));
        ASSERT_EQ(sizes.currentData().toUInt(), 1u);
    }

    std::map<ScoreId, int32_t> scores()
    {
        std::map<ScoreId, int32_t> scores;
        for (ScoreId id : kEveryScore) scores[id] = m_dialog->getValue(id);
        return scores;
    }
};

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST_F(WindowFaultTest, ReadOnlyFileSystemIsNamedInTheBoxAndNoScoreChanges)
{
    MountedFileSystem fs({FsKind::Ext4, 16, true});
    SKIP_UNLESS_MOUNTED(fs);
    BenchDialog& dlg = makeDialog({driveAt(fs.mountPoint())});
    dlg.show();
    for (ScoreId id : kEveryScore) dlg.setValue(id, 100 + id % 100);
    const std::map<ScoreId, int32_t> before = scores();

    dlg.startRun(kMaskAll);
    ASSERT_TRUE(waitForIdle());

    EXPECT_EQ(boxLines(), std::vector<std::string>{"Cannot create the work directory in " +
                                                   fs.mountPoint() + ": Read-only file system"});
    EXPECT_EQ(scores(), before);
    EXPECT_TRUE(get("m_btnAll").isEnabled());
}

// The 100 MB drive tests on a 16 MiB file system are refused before they
// write: the box names the free space and the 64 MiB kept free once, for the
// four tests, and each scores 0.
TEST_F(WindowFaultTest, WorkFileThatDoesNotFitIsRefusedAndNothingIsWritten)
{
    MountedFileSystem fs({FsKind::Ext4, 16, false});
    SKIP_UNLESS_MOUNTED(fs);
    const TreeState treeBefore = TreeState::of(fs.mountPoint());
    const FreeCounts freeBefore = freeCountsOf(fs.mountPoint());
    BenchDialog& dlg = makeDialog({driveAt(fs.mountPoint())});
    dlg.show();
    for (ScoreId id : {kScoreWrite, kScoreRead, kScoreRandomRead, kScoreRandomWrite})
        dlg.setValue(id, 100);

    dlg.startRun(kMaskDisk);
    ASSERT_TRUE(waitForIdle());

    const std::vector<std::string> lines = boxLines();
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(
        lines[0].starts_with("Write, Read, Random Read, Random Write: Not enough free space in " +
                             fs.mountPoint() + " for the 100 MB work file: "))
        << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" MB free, 64 MB kept free")) << lines[0];
    for (ScoreId id : {kScoreWrite, kScoreRead, kScoreRandomRead, kScoreRandomWrite})
        EXPECT_EQ(dlg.getValue(id), 0) << id;
    EXPECT_EQ(treeDifference(treeBefore, TreeState::of(fs.mountPoint())), "");
    EXPECT_EQ(freeCountsOf(fs.mountPoint()), freeBefore);
}

struct KindCase {
    FsKind kind;
    uint32_t sizeMiB;
    const char* name;
};

void PrintTo(const KindCase& c, std::ostream* out)
{
    *out << c.name;
}

class WindowFaultKinds : public WindowFaultTest, public ::testing::WithParamInterface<KindCase> {};

// Where the file system refuses unbuffered I/O or keeps its files in memory,
// the box marks every test "cache not bypassed", on FUSE "cache unverified",
// and names the storage; on the images (direct-I/O loop devices) no box
// appears. Nothing is left.
TEST_P(WindowFaultKinds, RunWorksAndTheBoxMarksWhereTheCacheIsNotBypassed)
{
    MountedFileSystem fs({GetParam().kind, GetParam().sizeMiB, false});
    SKIP_UNLESS_MOUNTED(fs);
    // fusefat cannot grow a file by truncation, which the random write test does first.
    const bool fusefat = fs.name() == "vfat (fusefat)";
    const bool marked = refusesUnbufferedIo(fs.mountPoint()) || GetParam().kind == FsKind::Tmpfs ||
                        GetParam().kind == FsKind::Ramfs || fusefat;
    const TreeState before = TreeState::of(fs.mountPoint());
    BenchDialog& dlg = makeDialog({driveAt(fs.mountPoint())});
    dlg.show();
    chooseOneMegabyte();
    const uint32_t mask =
        kMask2K | (fusefat ? kMaskRead | kMaskWrite | kMaskRandomRead : kMaskDisk);

    dlg.startRun(mask);
    ASSERT_TRUE(waitForIdle());

    // One reason for every test: one line, naming them all.
    const std::vector<std::string> lines = boxLines();
    EXPECT_EQ(lines.size(), marked ? 1u : 0u) << ::testing::PrintToString(lines);
    const std::string cacheMark = fusefat ? ": cache unverified (FUSE" : ": cache not bypassed (";
    const std::string tests =
        fusefat ? "Write, Read, Random Read, 2K" : "Write, Read, Random Read, Random Write, 2K";
    for (const std::string& line : lines) {
        EXPECT_TRUE(contains(line, cacheMark)) << line;
        EXPECT_TRUE(line.starts_with(tests + ": ")) << line;
    }
    const std::string storage =
        fusefat ? "Storage: fuse" : "Storage: " + std::string(GetParam().name);
    if (marked) {
        EXPECT_TRUE(contains(m_boxText, storage)) << m_boxText;
    }
    for (ScoreId id : {kScoreWrite, kScoreRead, kScoreRandomRead, kScore2K})
        EXPECT_GT(dlg.getValue(id), 0) << id;
    EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
}

// An image behind a loop device without direct I/O: the box marks every
// result not bypassed with the loop reason and names the loop device.
TEST_F(WindowFaultTest, LoopDeviceWithoutDirectIoIsNamedInTheBox)
{
    MountedFileSystem fs({FsKind::Ext4, kRoomyMiB, false, false});
    SKIP_UNLESS_MOUNTED(fs);
    const TreeState before = TreeState::of(fs.mountPoint());
    BenchDialog& dlg = makeDialog({driveAt(fs.mountPoint())});
    dlg.show();
    chooseOneMegabyte();

    dlg.startRun(kMaskRead | kMaskRandomRead);
    ASSERT_TRUE(waitForIdle());

    // The drive's share may differ between the two tests: a line or two.
    const std::vector<std::string> lines = boxLines();
    ASSERT_GE(lines.size(), 1u);
    ASSERT_LE(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(lines[0].starts_with(lines.size() == 1 ? "Read, Random Read: " : "Read: "))
        << lines[0];
    for (const std::string& line : lines) {
        EXPECT_TRUE(contains(line, ": cache not bypassed (")) << line;
        EXPECT_TRUE(contains(line, "loop device over ")) << line;
        EXPECT_TRUE(contains(line, " without direct I/O: the page cache under it serves the data)"))
            << line;
    }
    EXPECT_TRUE(contains(m_boxText, "Storage: ext4 on loop")) << m_boxText;
    EXPECT_TRUE(contains(m_boxText, "no direct I/O")) << m_boxText;
    EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
}

// ext4 on a direct-I/O loop over an image on the disk, with a directory an
// earlier run left so that the box opens: it names the share of each drive
// test's bytes the disk's own counters showed it moved (the read tests: a
// write of a 1 MB file is too small to prove anything).
TEST_F(WindowFaultTest, TheBoxNamesWhatTheDrivesCountersProved)
{
    MountedFileSystem fs({FsKind::Ext4, kRoomyMiB});
    SKIP_UNLESS_MOUNTED(fs);
    ASSERT_EQ(::mkdir((fs.mountPoint() + "/TRUSKEL.0000BEEF").c_str(), 0700), 0);
    BenchDialog& dlg = makeDialog({driveAt(fs.mountPoint())});
    dlg.show();
    chooseOneMegabyte();

    dlg.startRun(kMaskRead | kMaskRandomRead);
    ASSERT_TRUE(waitForIdle());

    boxLines();
    const std::regex proof(
        "Proven by the drive's own counters: Read ([0-9]+)%, Random Read ([0-9]+)%");
    std::smatch shares;
    ASSERT_TRUE(std::regex_search(m_boxText, shares, proof)) << m_boxText;
    EXPECT_GE(std::stoi(shares[1]), 90) << m_boxText;
    EXPECT_GE(std::stoi(shares[2]), 90) << m_boxText;
}

INSTANTIATE_TEST_SUITE_P(Kinds, WindowFaultKinds,
                         ::testing::Values(KindCase{FsKind::Ext4, kRoomyMiB, "ext4"},
                                           KindCase{FsKind::Vfat, kRoomyMiB, "vfat"},
                                           KindCase{FsKind::Tmpfs, kRoomyMiB, "tmpfs"},
                                           KindCase{FsKind::Ramfs, 0, "ramfs"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Enter while a copy test runs: the window goes, and the dialog ends once
// the run has removed its files.
TEST_F(WindowFaultTest, EnterDuringARunEndsTheDialogAfterTheRunLeavingNothing)
{
    MountedFileSystem fs({FsKind::Ext4, kRoomyMiB, false});
    SKIP_UNLESS_MOUNTED(fs);
    const TreeState before = TreeState::of(fs.mountPoint());
    const FreeCounts freeBefore = freeCountsOf(fs.mountPoint());
    BenchDialog& dlg = makeDialog({driveAt(fs.mountPoint())});
    holdAtFirstCopy();
    QTimer::singleShot(0, &dlg, [&] {
        dlg.startRun(kMaskWrite | kMask2K);
        test::pumpUntil([this] { return m_gate.reached(); });
        QTimer::singleShot(50, [this] { m_gate.open(); });
        QTest::keyClick(&dlg, Qt::Key_Return);
    });

    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isBusy());
    EXPECT_GT(dlg.getValue(kScore2K), 0);
    EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
    EXPECT_EQ(freeCountsOf(fs.mountPoint()), freeBefore);
}

// The dialog destroyed while its worker is inside a copy test waits for the
// run, which removes its files.
TEST_F(WindowFaultTest, DialogDestroyedDuringARunLeavesNothing)
{
    MountedFileSystem fs({FsKind::Ext4, kRoomyMiB, false});
    SKIP_UNLESS_MOUNTED(fs);
    const TreeState before = TreeState::of(fs.mountPoint());
    BenchDialog& dlg = makeDialog({driveAt(fs.mountPoint())});
    holdAtFirstCopy();
    dlg.show();
    dlg.startRun(kMask2K);
    ASSERT_TRUE(test::pumpUntil([this] { return m_gate.reached(); }));
    EXPECT_FALSE(namesStartingWith(fs.mountPoint(), "TRUSKEL.").empty());

    QTimer::singleShot(50, [this] { m_gate.open(); });
    m_dialog.reset();
    EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
}

}  // namespace
}  // namespace velmora::faults
