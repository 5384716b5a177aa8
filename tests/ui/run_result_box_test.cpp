// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The result box says a sentence several tests gave once, with their names.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QWidget>

#include "ui/run_result_box.h"

namespace velmora {
namespace {

// Checks how the failures of a run become text: first the lines failureLines returns, then the
// message box openRunResultBox opens. Two small builders make the RunFailure values. The table
// test compares whole lists of lines, and the box test finds the box through its parent window and
// reads its text part by part.
RunFailure failure(const char* test, std::string message)
{
    RunFailure failure;
    failure.test = test;
    failure.message = std::move(message);
    return failure;
}

// The message begins with the test's own name, so two tests with one reason still hold different
// strings. The expected lines need that prefix set aside before sentences are compared.
RunFailure marked(const char* test, const char* reason)
{
    return failure(test, std::string(test) + ": cache not bypassed (" + reason +
                             "); the figure may show memory speed");
}

TEST(RunResultBox, ARepeatedSentenceIsSaidOnceWithTheTestsItHit)
{
    // Names no test, so one copy is expected unchanged, while four copies gain the names in front.
    const std::string noRoom =
        "Not enough free space in /mnt/s for the 100 MB work file: 3 MB free, 64 MB kept free";
    const struct {
        const char* name;
        std::vector<RunFailure> failures;
        // One line for each different sentence, placed where it first occurs: in the last case
        // Random Read, fourth in the run, joins Read's line ahead of 2K's.
        QStringList lines;
    } cases[] = {
        {"one reason for four tests",
         {marked("Write", "tmpfs keeps its files in memory"),
          marked("Read", "tmpfs keeps its files in memory"),
          marked("Random Read", "tmpfs keeps its files in memory"),
          marked("Random Write", "tmpfs keeps its files in memory")},
         {"Write, Read, Random Read, Random Write: cache not bypassed (tmpfs keeps its files in "
          "memory); the "
          "figure may show memory speed"}},
        {"a refusal that names no test, given four times",
         {failure("Write", noRoom), failure("Read", noRoom), failure("Random Read", noRoom),
          failure("Random Write", noRoom)},
         {QString::fromStdString("Write, Read, Random Read, Random Write: " + noRoom)}},
        {"the same refusal once", {failure("Write", noRoom)}, {QString::fromStdString(noRoom)}},
        {"a failure outside any test",
         {failure("", "Cannot create the work directory in /x: Read-only file system")},
         {"Cannot create the work directory in /x: Read-only file system"}},
        {"different reasons stay apart, in run order",
         {marked("Write", "ext4 journals file data"),
          marked("Read", "the drive moved 0% of the bytes read"),
          failure("2K", "2K: cannot write /x/y: No space left on device"),
          marked("Random Read", "the drive moved 0% of the bytes read")},
         {"Write: cache not bypassed (ext4 journals file data); the figure may show memory speed",
          "Read, Random Read: cache not bypassed (the drive moved 0% of the bytes read); the "
          "figure may show "
          "memory speed",
          "2K: cannot write /x/y: No space left on device"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureLines(c.failures), c.lines) << c.name;
    }
}

// A notice (the repeated tests' intervals, tests that did not settle) goes
// after what the storage and the drive said and before the heading of the
// list of failures or leftovers, which stays next to its list.
TEST(RunResultBox, NoticesComeBeforeTheHeadingOfTheList)
{
    QWidget parent;
    for (const bool failed : {false, true}) {
        SCOPED_TRACE(failed);
        RunEnd outcome;
        outcome.tested = true;
        // Present in both passes, so the box has something to list even when no test failed.
        outcome.leftovers.push_back(Leftover{"/media/ann/TRUSKEL.00A456AB", 2, 2 << 20});
        if (failed) outcome.failures.push_back(failure("Write", "Write: Input/output error"));
        // The single newline inside the notice does not split it, since the parts are cut at blank
        // lines.
        outcome.notices = {"Each repeated test shows the median of its runs:\n2K: 365,556 ..."};
        openRunResultBox(&parent, outcome);
        auto* box = parent.findChild<QMessageBox*>(QStringLiteral("runFailures"));
        ASSERT_NE(box, nullptr);
        const QStringList parts = box->text().split(QStringLiteral("\n\n"));
        // Stops here on any other count, because the indexes below need all three parts.
        ASSERT_EQ(parts.size(), 3);
        EXPECT_TRUE(parts[0].startsWith(QStringLiteral("Storage: ")));
        EXPECT_EQ(parts[1].toStdString(), outcome.notices[0]);
        EXPECT_TRUE(parts[2].endsWith(QLatin1Char(':'))) << parts[2].toStdString();
        // The path is looked for in the informative text, apart from the heading that ends the
        // main text.
        EXPECT_TRUE(box->informativeText().contains(QStringLiteral("TRUSKEL.00A456AB")));
        // Removes the box from its parent, so the next pass cannot find this one under the same
        // object name.
        delete box;
    }
}

}  // namespace
}  // namespace velmora
