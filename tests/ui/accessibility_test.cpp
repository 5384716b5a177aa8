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

QAccessibleInterface* accessible(QWidget& widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&widget);
    if (!iface) throw std::runtime_error("no accessible interface");
    return iface;
}

// "Read: 730 KB/s", or the caption alone when the button reads no figure.
QString reading(ScoreButton& button)
{
    QAccessibleInterface* iface = accessible(button);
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
    {kScoreAll, "ALL", Unit::None},
    {kScoreDisk, "ReadWrite", Unit::KbPerSec},
    {kScoreRead, "Read", Unit::KbPerSec},
    {kScoreWrite, "Write", Unit::KbPerSec},
    {kScoreRandomRead, "Random Read", Unit::KbPerSec},
    {kScoreRandomWrite, "Random Write", Unit::KbPerSec},
    {kScoreCopy, "Copy", Unit::Copy},
    {kScore2K, "2K", Unit::Copy},
    {kScore32K, "32K", Unit::Copy},
    {kScore256K, "256K", Unit::Copy},
    {kScoreVariable, "Variable", Unit::Copy},
};

class DialogAccessibility : public DialogFixture {
protected:
    BenchDialog& runAll()
    {
        BenchDialog& dlg = makeDialog();
        get<QComboBox>("m_comboSize").setCurrentIndex(0);  // 1MB
        dlg.show();
        dlg.startRun(kMaskAll);
        if (!waitForIdle()) throw std::runtime_error("the run did not end");
        return dlg;
    }

    // What each score button must read, the copy buttons in copyUnit.
    void expectReadings(BenchDialog& dlg, const QString& copyUnit)
    {
        for (const auto& row : kReadings) {
            ScoreButton& button = dlg.scoreButton(row.id);
            QString expected = QString::fromLatin1(row.caption);
            if (row.unit != Unit::None) {
                const QString unit = row.unit == Unit::Copy ? copyUnit : kKbPerSec;
                expected += QStringLiteral(": %1 %2").arg(button.getValue()).arg(unit);
            }
            EXPECT_EQ(reading(button).toStdString(), expected.toStdString());
        }
    }
};

TEST_F(DialogAccessibility, ScoreButtonsReadTheirFiguresAfterARun)
{
    BenchDialog& dlg = runAll();
    for (ScoreId id : {kScoreRead, kScoreWrite, kScoreRandomRead, kScoreRandomWrite, kScore2K,
                       kScore32K, kScore256K, kScoreVariable, kScoreDisk, kScoreCopy, kScoreAll}) {
        EXPECT_GT(dlg.getValue(id), 0) << "score " << id << " was stored";
    }
    expectReadings(dlg, kOpsPerMin);
    EXPECT_EQ(reading(dlg.scoreButton(kScoreAll)), QStringLiteral("ALL")) << "ALL shows no figure";

    QTest::mouseClick(&get<QRadioButton>("m_radioKBPerSec"), Qt::LeftButton);
    expectReadings(dlg, kKbPerSec);
    int32_t kbPerSec = 0;
    dlg.scoreButton(kScore32K).getPair(&kbPerSec, nullptr);
    EXPECT_EQ(accessible(dlg.scoreButton(kScore32K))->text(QAccessible::Value),
              QStringLiteral("%1 KB/s").arg(kbPerSec));

    QTest::mouseClick(&get<QRadioButton>("m_radioOpsPerMin"), Qt::LeftButton);
    expectReadings(dlg, kOpsPerMin);
}

// Switched while the copy phase runs: the buttons converted by the switch
// read KB/s; the results stored afterwards are operations per minute, as the
// run read the units when the phase began, and read so.
TEST_F(DialogAccessibility, CopyResultAfterAMidRunSwitchReadsTheRunsUnit)
{
    BenchDialog& dlg = makeDialog();
    dlg.show();
    holdAtFirstCopy();
    dlg.startRun(kMask2K | kMask32K);
    ASSERT_TRUE(pumpUntil([this] { return m_gate.reached(); }));
    QTest::mouseClick(&get<QRadioButton>("m_radioKBPerSec"), Qt::LeftButton);
    EXPECT_EQ(accessible(dlg.scoreButton(kScore2K))->text(QAccessible::Value),
              QStringLiteral("0 KB/s"));
    m_files.before = nullptr;
    m_gate.open();
    ASSERT_TRUE(waitForIdle());

    for (ScoreId id : {kScore2K, kScore32K}) {
        int32_t opsPerMin = 0;
        dlg.scoreButton(id).getPair(nullptr, &opsPerMin);
        ASSERT_GT(opsPerMin, 0);
        EXPECT_EQ(dlg.getValue(id), opsPerMin);
        EXPECT_EQ(accessible(dlg.scoreButton(id))->text(QAccessible::Value),
                  QStringLiteral("%1 operations per minute").arg(opsPerMin));
    }
}

// A row added to the test table gives a button of its own after the last one
// of its group's line, read in the copy unit, whose press runs its test and
// whose figure enters COPY.
TEST_F(DialogAccessibility, NewTableRowGetsAButtonThatRunsAndReadsItsFigure)
{
    BenchDialog& dlg = makeDialog({driveAt(m_scratch.path())}, tableWith8K());
    dlg.show();
    ScoreButton& button = get<ScoreButton>("m_btn8K");
    EXPECT_EQ(button.caption(), QStringLiteral("8K"));
    EXPECT_EQ(button.geometry(), QRect(635, 137, 123, 40));
    EXPECT_EQ(reading(button), QStringLiteral("8K: 0 operations per minute"));

    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_TRUE(waitForIdle());
    const int32_t opsPerMin = dlg.getValue(kScore8K);
    EXPECT_GT(opsPerMin, 0);
    EXPECT_EQ(reading(button), QStringLiteral("8K: %1 operations per minute").arg(opsPerMin));
    EXPECT_EQ(dlg.getValue(kScoreCopy), (opsPerMin + 1) / 5);

    QTest::mouseClick(&get<QRadioButton>("m_radioKBPerSec"), Qt::LeftButton);
    EXPECT_EQ(reading(button), QStringLiteral("8K: %1 KB/s").arg(dlg.getPair(kScore8K).kbPerSec));
}

// Every button, list and radio of the window, reached from the window as a
// screen reader walks it, has a name; the lists and radios the ones below.
TEST_F(DialogAccessibility, EveryControlIsNamed)
{
    BenchDialog& dlg = makeDialog();
    dlg.show();
    QAccessibleInterface* window = accessible(dlg);
    int controls = 0;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        const QAccessible::Role role = child->role();
        if (role != QAccessible::Button && role != QAccessible::ComboBox &&
            role != QAccessible::RadioButton)
            continue;
        ++controls;
        EXPECT_FALSE(child->text(QAccessible::Name).isEmpty())
            << child->object()->objectName().toStdString();
    }
    EXPECT_EQ(controls, 11 + 5 + 3 + 2);  // the score buttons, the icon row, lists, radios

    const std::pair<const char*, const char*> names[] = {
        {"m_radioOpsPerMin", "Operation/min"},
        {"m_radioKBPerSec", "KByte/Sec"},
        {"m_btnPrint", "Print"},
        {"m_btnCopyText", "Copy report"},
        {"m_btnVersion", "Version"},
        {"m_btnDepth", "Depth"},
    };
    for (const auto& [member, name] : names) {
        EXPECT_EQ(accessible(get(member))->text(QAccessible::Name), QString::fromLatin1(name))
            << member;
    }

    // A list's name is its current item; its label comes through the label
    // relation, from a label the window does not show.
    const std::pair<const char*, const char*> labels[] = {
        {"m_comboDrive", "Drive"}, {"m_comboSize", "Test size"}, {"m_comboCopySize", "Copy size"}};
    for (const auto& [member, label] : labels) {
        QAccessibleInterface* list = accessible(get(member));
        const auto relations = list->relations(QAccessible::Label);
        ASSERT_EQ(relations.size(), 1) << member;
        EXPECT_EQ(relations.front().first->text(QAccessible::Name), QString::fromLatin1(label))
            << member;
        EXPECT_TRUE(relations.front().first->state().invisible) << member;
        EXPECT_FALSE(list->text(QAccessible::Description).isEmpty()) << member << " has its hint";
    }
}

}  // namespace
}  // namespace velmora::test
