// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The queue-depth dialog's units radios: every test button shows the chosen
// figure of what its test measured and reads it with its unit; a test not
// measured shows 0; Copy reports every figure, whatever the radios show.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QRadioButton>

#include "depth_dialog_support.h"

namespace velmora::test {
namespace {

class DepthDialogUnitsTest : public DepthDialogFixture {
protected:
    // Figures no two of which round alike, told to the dialog as a run's
    // worker would (on the window's thread the call runs at once).
    static DepthTestRecord recordOf(ScoreId id, double scale)
    {
        DepthTestRecord record;
        record.score = id;
        record.name = std::string(rowOf(depthTests(), id)->caption);
        record.figures.mbPerSec = 1234.56 * scale;
        record.figures.iops = 98765.4 * scale;
        record.figures.meanLatencyUs = 321.4 * scale;
        record.figures.p50LatencyUs = 300.2 * scale;
        record.figures.p99LatencyUs = 4567.8 * scale;
        record.figures.p999LatencyUs = 9999.9 * scale;
        return record;
    }

    static QString value(ScoreButton& button)
    {
        return QAccessible::queryAccessibleInterface(&button)->text(QAccessible::Value);
    }
};

TEST_F(DepthDialogUnitsTest, ButtonsShowAndReadTheChosenFigure)
{
    DepthDialog& depth = openDepth();
    depth.testFinished(recordOf(kScoreRnd4kQ32T1Read, 1.0));
    depth.testFinished(recordOf(kScoreSeq1mQ1T1Write, 0.5));
    ScoreButton& measured = depth.scoreButton(kScoreRnd4kQ32T1Read);
    ScoreButton& half = depth.scoreButton(kScoreSeq1mQ1T1Write);
    ScoreButton& unmeasured = depth.scoreButton(kScoreRnd4kQ1T1Read);

    const struct {
        const char* radio;
        int32_t measured;
        int32_t half;
        const char* unit;
    } cases[] = {
        {"m_radioIops", 98765, 49383, "IOPS"},
        {"m_radioMeanUs", 321, 161, "microseconds mean latency"},
        {"m_radioP99Us", 4568, 2284, "microseconds 99th percentile latency"},
        {"m_radioMbPerSec", 1235, 617, "MB/s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        QTest::mouseClick(&inDepth<QRadioButton>(c.radio), Qt::LeftButton);
        EXPECT_EQ(measured.getValue(), c.measured);
        EXPECT_EQ(half.getValue(), c.half);
        EXPECT_EQ(unmeasured.getValue(), 0);
        EXPECT_EQ(value(measured),
                  QStringLiteral("%1 %2").arg(c.measured).arg(QLatin1String(c.unit)));
        EXPECT_EQ(value(unmeasured), QStringLiteral("0 %1").arg(QLatin1String(c.unit)));
    }
    EXPECT_TRUE(value(depth.scoreButton(kScoreDepthAll)).isEmpty()) << "ALL shows no figure";

    // A figure arriving now shows in the unit checked.
    QTest::mouseClick(&inDepth<QRadioButton>("m_radioP99Us"), Qt::LeftButton);
    depth.testFinished(recordOf(kScoreRnd4kQ1T1Read, 2.0));
    EXPECT_EQ(unmeasured.getValue(), 9136);
}

// Three significant digits: a USB stick's 0.16 MB/s is not "0", 11.92 not "12".
TEST(DepthFigure, ShowsThreeSignificantDigits)
{
    const struct {
        double figure;
        int32_t value;
        int decimals;
    } cases[] = {
        {0.16, 160, 3},  {11.92, 119, 1},  {1.0, 100, 2},
        {99.96, 100, 0}, {9.9996, 100, 1}, {3512.4, 3512, 0},
        {0, 0, 0},       {0.0004, 0, 3},   {1e12, std::numeric_limits<int32_t>::max(), 0},
    };
    for (const auto& c : cases) {
        const ShownFigure shown = shownFigure(c.figure);
        EXPECT_EQ(shown.value, c.value) << c.figure;
        EXPECT_EQ(shown.decimals, c.decimals) << c.figure;
    }
}

TEST_F(DepthDialogUnitsTest, SmallFiguresShowAndReadTheirDecimals)
{
    DepthDialog& depth = openDepth();
    depth.testFinished(recordOf(kScoreRnd4kQ1T1Read, 0.16 / 1234.56));
    ScoreButton& button = depth.scoreButton(kScoreRnd4kQ1T1Read);
    EXPECT_EQ(button.getValue(), 160);
    EXPECT_EQ(button.decimals(), 3);
    EXPECT_EQ(value(button), QStringLiteral("0.160 MB/s"));
}

TEST_F(DepthDialogUnitsTest, CopyReportsEveryFigureOfEveryTest)
{
    DepthDialog& depth = openDepth();
    depth.testFinished(recordOf(kScoreRnd4kQ32T1Read, 1.0));
    QTest::mouseClick(&inDepth<QRadioButton>("m_radioIops"), Qt::LeftButton);
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(&inDepth("m_btnCopyText"), Qt::LeftButton);

    const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    const auto lineOf = [&](const char* test) {
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1String(test) + QLatin1Char(' '))) return line.simplified();
        }
        return QString();
    };
    EXPECT_EQ(lineOf("RND4K Q32T1 Read"),
              QStringLiteral("RND4K Q32T1 Read 1234.56 98765.40 321.4 300.2 4567.8 9999.9"));
    EXPECT_EQ(lineOf("SEQ1M Q8T1 Write"), QStringLiteral("SEQ1M Q8T1 Write - - - - - -"));
    int testLines = 0;
    for (const TestRow& row : depthTests()) {
        if (isMemberOf(row, depthTests().front()))
            testLines += lineOf(row.caption.data()).isEmpty() ? 0 : 1;
    }
    EXPECT_EQ(testLines, 8);
}

// Every button, list and radio, reached as a screen reader walks the window,
// has a name; a list's label comes through the label relation.
TEST_F(DepthDialogUnitsTest, EveryControlIsNamed)
{
    DepthDialog& depth = openDepth();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&depth);
    int controls = 0;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        const QAccessible::Role role = child->role();
        if (role != QAccessible::Button && role != QAccessible::ComboBox &&
            role != QAccessible::RadioButton)
            continue;
        if (child->state().invisible) continue;  // a test the preset does not show
        ++controls;
        EXPECT_FALSE(child->text(QAccessible::Name).isEmpty())
            << child->object()->objectName().toStdString();
    }
    // The score buttons; Copy, Save, Save Image, Stop, Sustained and History;
    // the drive list and the five others; the radios.
    EXPECT_EQ(controls, 13 + 6 + 6 + 4);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&depth.scoreButton(kScoreSeq1mQ8T1Write))
                  ->text(QAccessible::Name),
              QStringLiteral("SEQ1M Q8T1 Write"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&inDepth("m_radioMbPerSec"))
                  ->text(QAccessible::Description),
              QStringLiteral("MB/s: 10^6 bytes per second"));
    for (const auto& [member, label] :
         {std::pair{"m_comboSize", "Test size"}, std::pair{"m_comboSeconds", "Seconds per test"},
          std::pair{"m_comboRuns", "Runs per test"}, std::pair{"m_comboPreset", "Tests shown"},
          std::pair{"m_comboMix", "Mix of reads and writes"}}) {
        const auto relations =
            QAccessible::queryAccessibleInterface(&inDepth(member))->relations(QAccessible::Label);
        ASSERT_EQ(relations.size(), 1) << member;
        EXPECT_EQ(relations.front().first->text(QAccessible::Name), QString::fromLatin1(label))
            << member;
    }
}

}  // namespace
}  // namespace velmora::test
