// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The sustained write's window: opened from the main window's background
// menu and from the queue-depth window, the chart growing while the worker
// writes (and never waiting for the window), the summary, Copy, Save Image
// and Print after it, and Stop, Enter or the main window's end during a run,
// leaving nothing on the drive.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QTimer>

#include <atomic>
#include <filesystem>
#include <thread>

#include "depth_dialog_support.h"
#include "engine/platform/byte_units.h"
#include "history/result_store.h"
#include "ui/sustained_dialog.h"

namespace velmora::test {
namespace {

// Moves nothing: each interval "completes" what its duration allows at
// 1000 MB/s up to 256 MiB (never past it) and 300 MB/s after; from the
// interval `holdAt` on it waits until released or cancelled.
class PacedEngine final : public DepthEngineFactory {
public:
    std::atomic<int> holdAt{0};
    std::atomic<bool> released{false};
    std::atomic<int> measured{0};

    std::unique_ptr<DepthEngine> make(Errno* error) override
    {
        *error = Errno();
        return std::make_unique<Engine>(*this);
    }

private:
    class Engine final : public DepthEngine {
    public:
        explicit Engine(PacedEngine& owner) : m_owner(owner) {}
        const char* name() const override { return "paced"; }
        DepthMeasurement measure(const DepthJob& job) override
        {
            const int number = ++m_owner.measured;
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (m_owner.holdAt && number >= m_owner.holdAt && !m_owner.released &&
                   !(job.cancel && *job.cancel) && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            DepthMeasurement m;
            const double bytesPerSecond = job.startBlock >= 256 ? 300e6 : 1000e6;
            uint64_t blocks = std::max<uint64_t>(
                1, static_cast<uint64_t>(bytesPerSecond * static_cast<double>(job.durationNs) /
                                         1e9 / kMiB));
            if (job.startBlock < 256) blocks = std::min<uint64_t>(blocks, 256 - job.startBlock);
            blocks = std::min<uint64_t>(blocks, job.blockLimit - job.startBlock);
            m.transfers = m.issued = m.completed = blocks;
            m.bytes = blocks * kMiB;
            m.elapsedNs =
                static_cast<uint64_t>(static_cast<double>(m.bytes) / bytesPerSecond * 1e9);
            for (uint64_t i = 0; i < blocks; ++i) m.latency.add(1000000);
            m.cancelled = job.cancel && *job.cancel;
            return m;
        }

    private:
        PacedEngine& m_owner;
    };
};

// The caption an icon button had when it was last painted.
class PaintedCaption : public QObject {
public:
    explicit PaintedCaption(IconButton& button) : m_button(button)
    {
        button.installEventFilter(this);
    }
    QString painted() const { return m_painted; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) m_painted = m_button.caption();
        return false;
    }

private:
    IconButton& m_button;
    QString m_painted;
};

class SustainedDialogTest : public DepthDialogFixture {
protected:
    SustainedDialogTest()
    {
        SustainedDialogOptions& options = m_depthOptions.sustained;
        options.files = &m_files;
        options.tick = &m_tick;
        options.probeStack = localDiskStack;
        options.engineFactory = &m_engine;
        options.redrawMs = 5;
        options.history.storePath = m_home.path() + "/results.sqlite3";
    }
    void TearDown() override
    {
        m_engine.released = true;
        DepthDialogFixture::TearDown();
    }

    // Opened from the main window's background menu, 1 GiB chosen.
    SustainedDialog& openFromMenu()
    {
        return openFromBackgroundMenu<SustainedDialog>(makeDialog(),
                                                       QStringLiteral("Sustained write..."),
                                                       QStringLiteral("1 GiB"));
    }

    static bool waitForIdle(SustainedDialog& window)
    {
        if (!pumpUntil([&] { return !window.isBusy(); })) return false;
        window.waitForRunToEnd();
        return true;
    }

    PacedEngine m_engine;
    ScratchDir m_home;  // the history's
};

TEST_F(SustainedDialogTest, OpensFromTheMenuAndFromTheQueueDepthWindow)
{
    SustainedDialog& window = openFromMenu();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("VELMORA - Sustained write"));
    EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("m_labelDrive"))
                    ->text()
                    .contains(QString::fromStdString(m_scratch.path())));
    window.reject();

    m_dialog.reset();
    DepthDialog& depth = openDepth();
    QTest::mouseClick(&inDepth("m_btnSustained"), Qt::LeftButton);
    auto* fromDepth = depth.findChild<SustainedDialog*>();
    ASSERT_NE(fromDepth, nullptr);
    EXPECT_TRUE(fromDepth->isVisible());
    EXPECT_TRUE(fromDepth->findChild<QLabel*>(QStringLiteral("m_labelDrive"))
                    ->text()
                    .contains(QString::fromStdString(m_scratch.path())));
}

// Held at its fifth interval, the worker has handed four samples over and
// the chart shows them; released, the run's end fills the chart and the
// summary; Copy, Save Image and Print give them; nothing is left.
TEST_F(SustainedDialogTest, TheChartGrowsDuringTheWriteAndTheSummaryFollows)
{
    m_engine.holdAt = 5;
    SustainedDialog& window = openFromMenu();
    auto& start = *window.findChild<IconButton*>(QStringLiteral("m_btnStart"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const PaintedCaption painted(start);
    QTest::mouseMove(&start);
    QTest::mouseClick(&start, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return window.timeline().samples.size() == 4; }));
    // Shown at once, with the pointer resting on it.
    EXPECT_EQ(painted.painted(), QStringLiteral("Stop"));
    EXPECT_TRUE(window.isBusy());
    EXPECT_FALSE(window.findChild<QWidget*>(QStringLiteral("m_comboAmount"))->isEnabled());
    EXPECT_EQ(window.findChild<IconButton*>(QStringLiteral("m_btnStart"))->caption(),
              QStringLiteral("Stop"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("VELMORA - Sustained write (1/1)"));

    m_engine.released = true;
    ASSERT_TRUE(waitForIdle(window));
    // 1 GiB in a second or so: intervals short enough for a finding.
    EXPECT_GE(window.timeline().samples.size(), 30u);
    ASSERT_TRUE(window.timeline().findings.cacheEndInterval.has_value());
    EXPECT_EQ(window.timeline().findings.cacheBytes, 256 * kMiB);
    const QString summary = window.findChild<QLabel*>(QStringLiteral("m_labelSummary"))->text();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Written            1.00 GiB")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Write cache        0.25 GiB")))
        << summary.toStdString();
    EXPECT_EQ(window.findChild<IconButton*>(QStringLiteral("m_btnStart"))->caption(),
              QStringLiteral("Start"));
    ASSERT_TRUE(pumpUntil([&] { return painted.painted() == QStringLiteral("Start"); }, 5000));
    EXPECT_TRUE(m_scratch.tree().empty());

    // Kept in the history with its summary and the cache's size.
    const std::vector<KeptRun> kept = ResultStore(m_home.path() + "/results.sqlite3").runs();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].summary.kind, "sustained");
    EXPECT_EQ(QString::fromStdString(kept[0].report), summary);
    ASSERT_NE(findFigure(kept[0].summary, "sustained", "cacheBytes"), nullptr);
    EXPECT_EQ(findFigure(kept[0].summary, "sustained", "cacheBytes")->value, 256.0 * kMiB);

    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("m_btnCopyText")), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), summary);

    ScratchDir pictures;
    const QString png = QString::fromStdString(pictures.path() + "/chart.png");
    EXPECT_EQ(window.saveImage(png), std::nullopt);
    EXPECT_EQ(QImage(png).width(), 1400);
    const QString pdf = QString::fromStdString(pictures.path() + "/chart.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    window.printTo(printer);
    EXPECT_GT(std::filesystem::file_size(pdf.toStdString()), 2000u);
}

// Start shows Stop on the screen while the write goes on; Stop, Enter, and
// the main window's end each stop the write at its next transfer and remove
// its files.
TEST_F(SustainedDialogTest, EndingDuringAWriteLeavesNothing)
{
    const struct {
        const char* how;
        std::function<void(BenchDialog&, SustainedDialog&)> end;
    } enders[] = {
        {"Stop",
         [](BenchDialog&, SustainedDialog& w) {
             QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("m_btnStart")), Qt::LeftButton);
         }},
        {"Enter", [](BenchDialog&, SustainedDialog& w) { QTest::keyClick(&w, Qt::Key_Return); }},
        {"the main window ends", [](BenchDialog& dlg, SustainedDialog&) { dlg.stopAndClose(); }},
    };
    for (const auto& ender : enders) {
        SCOPED_TRACE(ender.how);
        m_engine.holdAt = 3;
        m_engine.released = false;
        m_engine.measured = 0;
        SustainedDialog& window = openFromMenu();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        auto& start = *window.findChild<IconButton*>(QStringLiteral("m_btnStart"));
        const PaintCount startPaints(start);
        window.onStart();
        ASSERT_TRUE(pumpUntil([&] { return m_engine.measured == 3; }));
        EXPECT_EQ(start.caption(), QStringLiteral("Stop"));
        EXPECT_GT(startPaints.paints, 0) << "Stop is not drawn";
        ASSERT_FALSE(m_scratch.tree().empty()) << "the work file is there while it writes";
        ender.end(*m_dialog, window);
        ASSERT_TRUE(pumpUntil([&] { return !window.isBusy(); }));
        window.waitForRunToEnd();
        EXPECT_EQ(m_engine.measured, 3);
        EXPECT_TRUE(m_scratch.tree().empty());
        m_dialog.reset();
    }
}

// The printer every Print below is given: a PDF file in a folder that is
// not there, so the job cannot start.
std::string g_unstartablePdf;

bool pickUnstartablePrinter(QPrinter& printer, QWidget*)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(g_unstartablePdf));
    return true;
}

// What came up modally while a command ran: a box's text, title and icon and
// the window it was over; any other dialog by its class, and cancelled.
struct ShownModal {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* over = nullptr;
    QString otherDialog;
};

ShownModal modalShownBy(QWidget& button)
{
    ShownModal shown;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&shown] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            shown.text = box->text();
            shown.title = box->windowTitle();
            shown.icon = box->icon();
            shown.over = box->parentWidget();
            box->button(QMessageBox::Ok)->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            shown.otherDialog = QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        }
    });
    answer.start(20);
    QTest::mouseClick(&button, Qt::LeftButton);
    return shown;
}

// The sustained window prints the way the main window does: a printer that
// cannot start gives the same error box, over the window that printed.
TEST_F(SustainedDialogTest, APrinterThatCannotStartShowsTheMainWindowsErrorBox)
{
    ScratchDir pictures;
    g_unstartablePdf = pictures.path() + "/missing/chart.pdf";
    m_depthOptions.sustained.print.runDialog = &pickUnstartablePrinter;
    SustainedDialog& sustained = openFromMenu();
    sustained.onStart();
    ASSERT_TRUE(waitForIdle(sustained));
    ASSERT_FALSE(sustained.timeline().samples.empty());
    BenchDialogOptions mainOptions;
    mainOptions.drives = {driveAt(m_scratch.path())};
    mainOptions.print.runDialog = &pickUnstartablePrinter;
    BenchDialog main(mainOptions);
    main.show();

    const ShownModal fromMain =
        modalShownBy(*main.findChild<QWidget*>(QStringLiteral("m_btnPrint")));
    EXPECT_EQ(fromMain.text.toStdString(), "Error :StartDoc");
    EXPECT_EQ(fromMain.over, &main);
    const ShownModal fromSustained =
        modalShownBy(*sustained.findChild<QWidget*>(QStringLiteral("m_btnPrint")));
    EXPECT_EQ(fromSustained.otherDialog.toStdString(), "") << "not the Print command's printer";
    EXPECT_EQ(fromSustained.text.toStdString(), fromMain.text.toStdString());
    EXPECT_EQ(fromSustained.title.toStdString(), fromMain.title.toStdString());
    EXPECT_EQ(fromSustained.icon, fromMain.icon);
    EXPECT_EQ(fromSustained.over, &sustained);
    EXPECT_FALSE(std::filesystem::exists(g_unstartablePdf));
}

}  // namespace
}  // namespace velmora::test
