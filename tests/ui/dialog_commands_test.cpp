// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The icon buttons and the background menu reach the report, the clipboard,
// the print dialog and the about box.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>

#include "dialog_support.h"
#include "output/qt_about_dialog.h"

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
