// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The icon buttons and the background menu reach the report, the clipboard,
// the print dialog and the about box.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>

#include "dialog_support.h"
#include "output/qt_about_dialog.h"
#include "output/report.h"
#include "tests/support/text_lines.h"

namespace velmora::test {
namespace {

class DialogCommandsTest : public DialogFixture {
protected:
    // Clicks the button; returns the class name of the modal window that opened
    // (closing it), or an empty string.
    std::string modalOpenedBy(const char* member)
    {
        std::string opened;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = modal->metaObject()->className();
                watcher.stop();
                modal->close();
            }
        });
        watcher.start(50);
        QTest::mouseClick(&get(member), Qt::LeftButton);
        return opened;
    }
};

TEST_F(DialogCommandsTest, CopyPutsTheReportOfTheShownScoresOnTheClipboard)
{
    BenchDialog& dlg = makeDialog();
    dlg.show();
    get<QComboBox>("m_comboSize").setCurrentIndex(2);
    dlg.setValue(kScoreDisk, 69);
    dlg.setValue(kScoreRead, 120);
    dlg.setPair(kScore2K, 1234, 600);
    QGuiApplication::clipboard()->clear();

    QTest::mouseClick(&get("m_btnCopyText"), Qt::LeftButton);

    const QString report = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(report.contains(QString::fromStdString("Drive " + m_scratch.path() + "\r\n")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Drive Size 4MB\r\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("    69   120"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("   600"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("  1234"))) << report.toStdString();
}

StorageStack tmpfsStack(const std::string& /*directory*/)
{
    StorageStack stack;
    stack.fsType = "tmpfs";
    stack.family = FsFamily::Memory;
    return stack;
}

// A run whose figures memory served: the copied report goes on after its 13
// lines with each such test and its verdict, and their buttons are marked;
// a run of the same tests on a disk makes it the 13 lines again and takes the
// marks away.
TEST_F(DialogCommandsTest, ACopiedReportNamesTheFiguresMemoryMayHaveServed)
{
    m_probeStack = tmpfsStack;
    BenchDialog& dlg = makeDialog();
    dlg.show();
    get<QComboBox>("m_comboSize").setCurrentIndex(0);
    QTest::mouseClick(&get("m_btnDisk"), Qt::LeftButton);
    ASSERT_TRUE(waitForIdle());
    for (QWidget* box : dlg.findChildren<QMessageBox*>()) box->close();
    QTest::mouseClick(&get("m_btn2K"), Qt::LeftButton);
    ASSERT_TRUE(waitForIdle());

    QTest::mouseClick(&get("m_btnCopyText"), Qt::LeftButton);
    const std::vector<std::string> lines =
        crLfLines(QGuiApplication::clipboard()->text().toStdString());
    ASSERT_EQ(lines.size(), 13u + 6u) << QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(lines[13], "Cache verdicts other than bypassed:");
    EXPECT_EQ(lines[14], "  Read: not bypassed (tmpfs keeps its files in memory)");
    EXPECT_EQ(lines[18], "  2K: not bypassed (tmpfs keeps its files in memory)");
    for (const char* marked :
         {"m_btnWrite", "m_btnRead", "m_btnRandomRead", "m_btnRandomWrite", "m_btn2K"})
        EXPECT_TRUE(get<ScoreButton>(marked).hasCacheMark()) << marked;
    EXPECT_FALSE(get<ScoreButton>("m_btn32K").hasCacheMark());
    EXPECT_TRUE(get<ScoreButton>("m_btnRead")
                    .accessibleDescription()
                    .contains(QStringLiteral("tmpfs keeps its files in memory")));

    dlg.hide();
    m_dialog.reset();
    m_probeStack = localDiskStack;
    BenchDialog& onDisk = makeDialog();
    onDisk.show();
    get<QComboBox>("m_comboSize").setCurrentIndex(0);
    QTest::mouseClick(&get("m_btnDisk"), Qt::LeftButton);
    ASSERT_TRUE(waitForIdle());
    QTest::mouseClick(&get("m_btnCopyText"), Qt::LeftButton);
    const std::string report = QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(crLfLines(report).size(), 13u) << report;
    EXPECT_EQ(report, buildReport(reportFiguresOf(onDisk), m_scratch.path(),
                                  get<QComboBox>("m_comboSize").currentText().toStdString(),
                                  get<QComboBox>("m_comboCopySize").currentText().toStdString()));
    EXPECT_FALSE(get<ScoreButton>("m_btnRead").hasCacheMark());
}

TEST_F(DialogCommandsTest, VersionOpensTheAboutBox)
{
    BenchDialog& dlg = makeDialog();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(modalOpenedBy("m_btnVersion"), "velmora::AboutDialog");
}

// Qt's print dialog watches the file system from a thread of its own, which the
// race detector cannot follow inside the uninstrumented Qt libraries.
#if defined(__SANITIZE_THREAD__)
TEST_F(DialogCommandsTest, DISABLED_PrintOpensThePrintDialog)
#else
TEST_F(DialogCommandsTest, PrintOpensThePrintDialog)
#endif
{
    BenchDialog& dlg = makeDialog();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(modalOpenedBy("m_btnPrint"), "QPrintDialog");
}

}  // namespace
}  // namespace velmora::test
