// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The main window as a screen reader sees it: every score button reads its
// caption and the figure it shows with its unit after a real run, the copy
// buttons in the unit of the figure they show; the lists and radios are named.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>

#include "dialog_support.h"
#include "tests/support/extended_table.h"
#include "ui/dialog_tables.h"

namespace velmora::test {
namespace {

const QString kKbPerSec = QStringLiteral("KB/s");
const QString kOpsPerMin = QStringLiteral("operations per minute");

QAccessibleInterface* Accessible(QWidget& widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&widget);
    if (!iface) throw std::runtime_error("no accessible interface");
    return iface;
}

// "Read: 730 KB/s", or the caption alone when the button reads no figure.
QString Reading(ScoreButton& button)
{
    QAccessibleInterface* iface = Accessible(button);
    const QString name = iface->text(QAccessible::Name);
    const QString value = iface->text(QAccessible::Value);
    return value.isEmpty() ? name : name + QStringLiteral(": ") + value;
}

enum class Unit { None, KbPerSec, Copy };

// Each score button's caption and the unit its figure is read in.
const struct {
    ScoreId id;
    const char* caption;
    Unit unit;
} kReadings[] = {
    {kScoreAll, "ALL", Unit::None},          {kScoreDisk, "ReadWrite", Unit::KbPerSec},
    {kScoreRead, "Read", Unit::KbPerSec},    {kScoreWrite, "Write", Unit::KbPerSec},
    {kScoreRandomRead, "Random Read", Unit::KbPerSec},
    {kScoreRandomWrite, "Random Write", Unit::KbPerSec},
    {kScoreCopy, "Copy", Unit::Copy},        {kScore2K, "2K", Unit::Copy},
    {kScore32K, "32K", Unit::Copy},          {kScore256K, "256K", Unit::Copy},
    {kScoreVariable, "Variable", Unit::Copy},
};

class DialogAccessibility : public DialogFixture {
protected:
    BenchDialog& RunAll()
    {
        BenchDialog& dlg = MakeDialog();
        Get<QComboBox>("m_comboSize").setCurrentIndex(0);  // 1MB
        dlg.show();
        dlg.StartRun(kMaskAll);
        if (!WaitForIdle()) throw std::runtime_error("the run did not end");
        return dlg;
    }

    // What each score button must read, the copy buttons in copyUnit.
    void ExpectReadings(BenchDialog& dlg, const QString& copyUnit)
    {
        for (const auto& row : kReadings) {
            ScoreButton& button = dlg.scoreButton(row.id);
            QString expected = QString::fromLatin1(row.caption);
            if (row.unit != Unit::None) {
                const QString unit = row.unit == Unit::Copy ? copyUnit : kKbPerSec;
                expected += QStringLiteral(": %1 %2").arg(button.GetValue()).arg(unit);
            }
            EXPECT_EQ(Reading(button).toStdString(), expected.toStdString());
        }
    }
};

TEST_F(DialogAccessibility, ScoreButtonsReadTheirFiguresAfterARun)
{
    BenchDialog& dlg = RunAll();
    for (ScoreId id : {kScoreRead, kScoreWrite, kScoreRandomRead, kScoreRandomWrite, kScore2K,
                       kScore32K, kScore256K, kScoreVariable, kScoreDisk, kScoreCopy, kScoreAll}) {
        EXPECT_GT(dlg.GetValue(id), 0) << "score " << id << " was stored";
    }
    ExpectReadings(dlg, kOpsPerMin);
    EXPECT_EQ(Reading(dlg.scoreButton(kScoreAll)), QStringLiteral("ALL")) << "ALL shows no figure";

    QTest::mouseClick(&Get<QRadioButton>("m_radioKBPerSec"), Qt::LeftButton);
    ExpectReadings(dlg, kKbPerSec);
    int32_t kbPerSec = 0;
    dlg.scoreButton(kScore32K).GetPair(&kbPerSec, nullptr);
    EXPECT_EQ(Accessible(dlg.scoreButton(kScore32K))->text(QAccessible::Value),
              QStringLiteral("%1 KB/s").arg(kbPerSec));

    QTest::mouseClick(&Get<QRadioButton>("m_radioOpsPerMin"), Qt::LeftButton);
    ExpectReadings(dlg, kOpsPerMin);
}

// Switched while the copy phase runs: the buttons converted by the switch
// read KB/s; the results stored afterwards are operations per minute, as the
// run read the units when the phase began, and read so.
TEST_F(DialogAccessibility, CopyResultAfterAMidRunSwitchReadsTheRunsUnit)
{
    BenchDialog& dlg = MakeDialog();
    dlg.show();
    HoldAtFirstCopy();
    dlg.StartRun(kMask2K | kMask32K);
    ASSERT_TRUE(PumpUntil([this] { return gate.Reached(); }));
    QTest::mouseClick(&Get<QRadioButton>("m_radioKBPerSec"), Qt::LeftButton);
    EXPECT_EQ(Accessible(dlg.scoreButton(kScore2K))->text(QAccessible::Value), QStringLiteral("0 KB/s"));
    files.before = nullptr;
    gate.Open();
    ASSERT_TRUE(WaitForIdle());

    for (ScoreId id : {kScore2K, kScore32K}) {
        int32_t opsPerMin = 0;
        dlg.scoreButton(id).GetPair(nullptr, &opsPerMin);
        ASSERT_GT(opsPerMin, 0);
        EXPECT_EQ(dlg.GetValue(id), opsPerMin);
        EXPECT_EQ(Accessible(dlg.scoreButton(id))->text(QAccessible::Value),
                  QStringLiteral("%1 operations per minute").arg(opsPerMin));
    }
}

// A row added to the test table gives a button of its own after the last one
// of its group's line, read in the copy unit, whose press runs its test and
// whose figure enters COPY.
TEST_F(DialogAccessibility, NewTableRowGetsAButtonThatRunsAndReadsItsFigure)
{
    BenchDialog& dlg = MakeDialog({DriveAt(scratch.Path())}, TableWith8K());
    dlg.show();
    ScoreButton& button = Get<ScoreButton>("m_btn8K");
    EXPECT_EQ(button.Caption(), QStringLiteral("8K"));
    EXPECT_EQ(button.geometry(), QRect(635, 137, 123, 40));
    EXPECT_EQ(Reading(button), QStringLiteral("8K: 0 operations per minute"));

    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_TRUE(WaitForIdle());
    const int32_t opsPerMin = dlg.GetValue(kScore8K);
    EXPECT_GT(opsPerMin, 0);
    EXPECT_EQ(Reading(button), QStringLiteral("8K: %1 operations per minute").arg(opsPerMin));
    EXPECT_EQ(dlg.GetValue(kScoreCopy), (opsPerMin + 1) / 5);

    QTest::mouseClick(&Get<QRadioButton>("m_radioKBPerSec"), Qt::LeftButton);
    EXPECT_EQ(Reading(button), QStringLiteral("8K: %1 KB/s").arg(dlg.GetPair(kScore8K).kbPerSec));
}

// Every button, list and radio of the window, reached from the window as a
// screen reader walks it, has a name; the lists and radios the ones below.
TEST_F(DialogAccessibility, EveryControlIsNamed)
{
    BenchDialog& dlg = MakeDialog();
    dlg.show();
    QAccessibleInterface* window = Accessible(dlg);
    int controls = 0;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        const QAccessible::Role role = child->role();
        if (role != QAccessible::Button && role != QAccessible::ComboBox && role != QAccessible::RadioButton)
            continue;
        ++controls;
        EXPECT_FALSE(child->text(QAccessible::Name).isEmpty())
            << child->object()->objectName().toStdString();
    }
    EXPECT_EQ(controls, 11 + 4 + 3 + 2);

    const std::pair<const char*, const char*> names[] = {
        {"m_radioOpsPerMin", "Operation/min"}, {"m_radioKBPerSec", "KByte/Sec"},
        {"m_btnPrint", "Print"}, {"m_btnCopyText", "Copy"}, {"m_btnVersion", "Version"},
        {"m_btnDepth", "Depth"},
    };
    for (const auto& [member, name] : names) {
        EXPECT_EQ(Accessible(Get(member))->text(QAccessible::Name), QString::fromLatin1(name)) << member;
    }

    // A list's name is its current item; its label comes through the label
    // relation, from a label the window does not show.
    const std::pair<const char*, const char*> labels[] = {
        {"m_comboDrive", "Drive"}, {"m_comboSize", "Test size"}, {"m_comboCopySize", "Copy size"}};
    for (const auto& [member, label] : labels) {
        QAccessibleInterface* list = Accessible(Get(member));
        const auto relations = list->relations(QAccessible::Label);
        ASSERT_EQ(relations.size(), 1) << member;
        EXPECT_EQ(relations.front().first->text(QAccessible::Name), QString::fromLatin1(label)) << member;
        EXPECT_TRUE(relations.front().first->state().invisible) << member;
        EXPECT_FALSE(list->text(QAccessible::Description).isEmpty()) << member << " has its hint";
    }
}

}  // namespace
}  // namespace velmora::test
