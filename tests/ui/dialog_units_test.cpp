// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The units switch: the copy buttons show the figure of the checked radio,
// and COPY is recomputed from the four figures shown.

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

#include "dialog_support.h"

namespace velmora::test {
namespace {

class DialogUnitsTest : public DialogFixture {
protected:
    void click(const char* radio) { QTest::mouseClick(&get<QRadioButton>(radio), Qt::LeftButton); }
};

constexpr ScoreId kCopyButtons[] = {kScore2K, kScore32K, kScore256K, kScoreVariable};

TEST_F(DialogUnitsTest, CopyButtonShowsTheFigureOfTheCheckedUnit)
{
    BenchDialog& dlg = makeDialog();
    dlg.show();
    dlg.setPair(kScore2K, 1234, 600);

    click("m_radioKBPerSec");
    EXPECT_EQ(dlg.getValue(kScore2K), 1234);
    EXPECT_TRUE(get<QRadioButton>("m_radioKBPerSec").isChecked());
    EXPECT_FALSE(get<QRadioButton>("m_radioOpsPerMin").isChecked());

    click("m_radioOpsPerMin");
    EXPECT_EQ(dlg.getValue(kScore2K), 600);
    // A click on the radio already checked applies the unit all the same.
    dlg.setValue(kScore2K, 5);
    click("m_radioOpsPerMin");
    EXPECT_EQ(dlg.getValue(kScore2K), 600);
}

TEST_F(DialogUnitsTest, CopyCompositeFromTheFiguresShown)
{
    BenchDialog& dlg = makeDialog();
    dlg.show();
    const int32_t opsPerMin[] = {600, 300, 100, 2};
    const int32_t kbPerSec[] = {9000, 9, 0, 0};
    for (int i = 0; i < 4; ++i) dlg.setPair(kCopyButtons[i], kbPerSec[i], opsPerMin[i]);
    dlg.setValue(kScoreDisk, 41);
    dlg.setValue(kScoreAll, 42);

    click("m_radioOpsPerMin");
    EXPECT_EQ(dlg.getValue(kScoreCopy), 250);  // (1002 + 1) >> 2
    click("m_radioKBPerSec");
    EXPECT_EQ(dlg.getValue(kScoreCopy), 2252);  // (9009 + 1) >> 2
    // The drive composite and the overall one stay as they are.
    EXPECT_EQ(dlg.getValue(kScoreDisk), 41);
    EXPECT_EQ(dlg.getValue(kScoreAll), 42);
}

TEST_F(DialogUnitsTest, SwitchBeforeAnyCopyTestShowsZero)
{
    BenchDialog& dlg = makeDialog();
    dlg.show();
    for (ScoreId id : kCopyButtons) dlg.setValue(id, 77);  // shown, but no pair stored
    dlg.setValue(kScoreCopy, 77);
    for (const char* radio : {"m_radioKBPerSec", "m_radioOpsPerMin"}) {
        click(radio);
        for (ScoreId id : kCopyButtons) EXPECT_EQ(dlg.getValue(id), 0) << radio << " " << id;
        EXPECT_EQ(dlg.getValue(kScoreCopy), 0) << radio;
    }
}

}  // namespace
}  // namespace velmora::test
