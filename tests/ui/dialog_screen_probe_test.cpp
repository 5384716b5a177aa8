// A real DISK run at "1MB" on a scratch directory, on a real display: saves a
// screenshot of the window for looking at by eye and reports the longest wait
// of a 10 ms timer on the window's thread during the run. Runs only when
// VELMORA_UI_PROBE_DIR names the directory for the screenshot, under Xvfb:
//   VELMORA_UI_PROBE_DIR=/tmp/shots xvfb-run -a ui_tests --gtest_filter=DialogScreenProbe.*

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <iostream>

#include "dialog_support.h"

namespace velmora::testing {
namespace {

TEST(DialogScreenProbe, DiskRunAtOneMegabyte)
{
    const QString directory = qEnvironmentVariable("VELMORA_UI_PROBE_DIR");
    if (directory.isEmpty()) GTEST_SKIP() << "VELMORA_UI_PROBE_DIR is not set";
    ScratchDir scratch;
    ASSERT_TRUE(scratch.Made());
    BenchDlgOptions options;
    options.drives = std::vector<DriveItem>{DriveAt(scratch.Path())};
    CBenchDlg dlg(std::move(options));
    Control<QComboBox>(dlg, "m_comboSize").setCurrentIndex(0);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));

    QElapsedTimer sinceTick;
    qint64 longestWaitMs = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestWaitMs = std::max(longestWaitMs, sinceTick.restart());
    });
    QEventLoop untilEnd;
    QObject::connect(&dlg, &CBenchDlg::runEnded, &untilEnd, &QEventLoop::quit);

    QTest::mouseClick(&Control<QWidget>(dlg, "m_btnDisk"), Qt::LeftButton);
    sinceTick.start();
    ticker.start();
    untilEnd.exec();
    ticker.stop();

    QTest::qWait(200);
    QDir().mkpath(directory);
    const QString path = directory + QStringLiteral("/velmora-disk-1mb.png");
    ASSERT_TRUE(dlg.screen()->grabWindow(dlg.winId()).save(path));
    std::cout << "screenshot: " << path.toStdString() << "\n"
              << "longest wait of the 10 ms timer during the run: " << longestWaitMs << " ms\n"
              << "Read " << dlg.GetValue(kScoreRead) << ", Write " << dlg.GetValue(kScoreWrite)
              << ", Random Read " << dlg.GetValue(kScoreRandomRead) << ", Random Write "
              << dlg.GetValue(kScoreRandomWrite) << ", DISK " << dlg.GetValue(kScoreDisk) << "\n";
    EXPECT_LT(longestWaitMs, 100);
    EXPECT_GT(dlg.GetValue(kScoreDisk), 0);
    EXPECT_TRUE(scratch.Tree().empty());
}

}  // namespace
}  // namespace velmora::testing
