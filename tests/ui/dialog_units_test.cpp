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
    void Click(const char* radio)
    {
        QTest::mouseClick(&Get<QRadioButton>(radio), Qt::LeftButton);
    }
};

constexpr ScoreId kCopyButtons[] = {kScore2K, kScore32K, kScore256K, kScoreVariable};

TEST_F(DialogUnitsTest, CopyButtonShowsTheFigureOfTheCheckedUnit)
{
    BenchDialog& dlg = MakeDialog();
    dlg.show();
    dlg.SetPair(kScore2K, 1234, 600);

    Click("m_radioKBPerSec");
    EXPECT_EQ(dlg.GetValue(kScore2K), 1234);
    EXPECT_TRUE(Get<QRadioButton>("m_radioKBPerSec").isChecked());
    EXPECT_FALSE(Get<QRadioButton>("m_radioOpsPerMin").isChecked());

    Click("m_radioOpsPerMin");
    EXPECT_EQ(dlg.GetValue(kScore2K), 600);
    // A click on the radio already checked applies the unit all the same.
    dlg.SetValue(kScore2K, 5);
    Click("m_radioOpsPerMin");
    EXPECT_EQ(dlg.GetValue(kScore2K), 600);
}

TEST_F(DialogUnitsTest, CopyCompositeFromTheFiguresShown)
{
    BenchDialog& dlg = MakeDialog();
    dlg.show();
    const int32_t opsPerMin[] = {600, 300, 100, 2};
    const int32_t kbPerSec[] = {9000, 9, 0, 0};
    for (int i = 0; i < 4; ++i) dlg.SetPair(kCopyButtons[i], kbPerSec[i], opsPerMin[i]);
    dlg.SetValue(kScoreDisk, 41);
    dlg.SetValue(kScoreAll, 42);

    Click("m_radioOpsPerMin");
    EXPECT_EQ(dlg.GetValue(kScoreCopy), 250);  // (1002 + 1) >> 2
    Click("m_radioKBPerSec");
    EXPECT_EQ(dlg.GetValue(kScoreCopy), 2252);  // (9009 + 1) >> 2
    // The drive composite and the overall one stay as they are.
    EXPECT_EQ(dlg.GetValue(kScoreDisk), 41);
    EXPECT_EQ(dlg.GetValue(kScoreAll), 42);
}

TEST_F(DialogUnitsTest, SwitchBeforeAnyCopyTestShowsZero)
{
    BenchDialog& dlg = MakeDialog();
    dlg.show();
    for (ScoreId id : kCopyButtons) dlg.SetValue(id, 77);  // shown, but no pair stored
    dlg.SetValue(kScoreCopy, 77);
    for (const char* radio : {"m_radioKBPerSec", "m_radioOpsPerMin"}) {
        Click(radio);
        for (ScoreId id : kCopyButtons) EXPECT_EQ(dlg.GetValue(id), 0) << radio << " " << id;
        EXPECT_EQ(dlg.GetValue(kScoreCopy), 0) << radio;
    }
}

}  // namespace
}  // namespace velmora::test
