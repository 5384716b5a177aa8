// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The box after a run takes any kind's outcome as it is: a kind the window
// does not have (the tests' notes) gets its storage line, its failures and
// the leftovers with their button, through the part every outcome carries.

#include <sys/stat.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "engine/platform/tick_source.h"
#include "tests/support/fakes.h"
#include "tests/support/local_disk_stack.h"
#include "tests/support/note_kind.h"
#include "tests/support/scratch_dir.h"
#include "ui/run_result_box.h"

namespace velmora::test {
namespace {

class NoControls final : public RunControls {
public:
    void enableControls(bool) override {}
};

TEST(NoteKindBox, TheBoxTellsTheStorageFailuresAndLeftoversOfAnyKind)
{
    ScratchDir scratch;
    ASSERT_TRUE(scratch.made());
    const std::string leftover = scratch.path() + "/TRUSKEL.0000BEEF";
    ASSERT_EQ(::mkdir(leftover.c_str(), 0700), 0);
    SystemFiles real;
    FaultyFiles files{real};
    files.fault = [](Call call, const std::string&, int) {
        return call == Call::WriteWholeFileBuffered ? EIO : 0;
    };
    SystemTick tick;
    NoControls controls;
    const NoteOutcome outcome =
        runNotes(controls, scratch.path(), {files, tick, nullptr, localDiskStack}, 1);
    ASSERT_TRUE(runResultBoxNeeded(outcome));

    QWidget parent;
    parent.show();
    openRunResultBox(&parent, outcome);
    auto* box = parent.findChild<QMessageBox*>(QStringLiteral("runFailures"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("Storage: ext4")))
        << box->text().toStdString();
    EXPECT_TRUE(box->informativeText().contains(QStringLiteral("Cannot write the note ")))
        << box->informativeText().toStdString();
    EXPECT_TRUE(
        box->informativeText().contains(QString::fromStdString(leftover + " (0 files, 0 KB)")))
        << box->informativeText().toStdString();
    auto* remove = box->findChild<QPushButton*>(QStringLiteral("removeLeftovers"));
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_TRUE(scratch.tree().empty());
    box->close();
}

}  // namespace
}  // namespace velmora::test
