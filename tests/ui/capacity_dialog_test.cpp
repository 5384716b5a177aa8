// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The capacity check's window on this machine's drive: opened from the main
// window's background menu and from the sustained write's window, the
// curves and the map growing while the worker checks (never waiting for
// the window), the verdict and its figures after it, kept in the history,
// Copy, Save Image and Print; Stop, Enter or the main window's end during
// the write leaving nothing; and the choice to unplug and replug, whose box
// waits with the kept files until Read Back (or leaves them, with Later).

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>

#include <atomic>
#include <filesystem>
#include <thread>

#include "depth_dialog_support.h"
#include "engine/platform/byte_units.h"
#include "history/result_store.h"
#include "ui/capacity_dialog.h"

namespace velmora::test {
namespace {

// The threads engine, each phase's job from `holdAt` on held until released
// or cancelled (at most 20 s).
class GatedEngine final : public DepthEngineFactory {
public:
    std::atomic<int> holdAt{0};
    std::atomic<bool> released{false};
    std::atomic<int> measured{0};

    std::unique_ptr<DepthEngine> make(Errno* error) override
    {
        std::unique_ptr<DepthEngine> inner = makeDepthEngine(DepthEngineChoice::Threads, error);
        if (!inner) return nullptr;
        return std::make_unique<Engine>(*this, std::move(inner));
    }

private:
    class Engine final : public DepthEngine {
    public:
        Engine(GatedEngine& owner, std::unique_ptr<DepthEngine> inner)
            : m_owner(owner), m_inner(std::move(inner))
        {
        }
        const char* name() const override { return m_inner->name(); }
        DepthMeasurement measure(const DepthJob& job) override
        {
            const int number = ++m_owner.measured;
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (m_owner.holdAt && number >= m_owner.holdAt && !m_owner.released &&
                   !(job.cancel && *job.cancel) && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return m_inner->measure(job);
        }

    private:
        GatedEngine& m_owner;
        std::unique_ptr<DepthEngine> m_inner;
    };
};

class CapacityDialogTest : public DepthDialogFixture {
protected:
    CapacityDialogTest()
    {
        CapacityDialogOptions& options = m_depthOptions.sustained.capacity;
        options.probeStack = localDiskStack;
        options.engineFactory = &m_engine;
        options.intervalMs = 20;
        options.redrawMs = 5;
        options.fileBytes = 256 * kMiB;
        options.history.storePath = m_home.path() + "/results.sqlite3";
    }
    void TearDown() override
    {
        m_engine.released = true;
        DepthDialogFixture::TearDown();
    }

    // Opened from the main window's background menu, 1 GiB chosen.
    CapacityDialog& openFromMenu()
    {
        return openFromBackgroundMenu<CapacityDialog>(makeDialog(),
                                                      QStringLiteral("Capacity check..."),
                                                      QStringLiteral("1 GiB"));
    }

    static bool waitForIdle(CapacityDialog& window)
    {
        if (!pumpUntil([&] { return !window.isBusy(); })) return false;
        window.waitForRunToEnd();
        return true;
    }

    template <typename Widget = QWidget>
    static Widget& in(CapacityDialog& window, const char* name)
    {
        auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
        if (!widget) throw std::runtime_error(std::string("no control ") + name);
        return *widget;
    }

    static QString verdict(CapacityDialog& window)
    {
        return in<QLabel>(window, "m_labelVerdict").text();
    }

    GatedEngine m_engine;
    ScratchDir m_home;  // the history's
};

TEST_F(CapacityDialogTest, OpensFromTheMenuAndFromTheSustainedWindow)
{
    CapacityDialog& window = openFromMenu();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowModality(), Qt::NonModal) << "the main window stays usable";
    EXPECT_GT(window.maximumWidth(), window.minimumWidth()) << "resizable";
    EXPECT_EQ(window.windowTitle(), QStringLiteral("VELMORA - Capacity check"));
    EXPECT_TRUE(in<QLabel>(window, "m_labelDrive")
                    .text()
                    .contains(QString::fromStdString(m_scratch.path())));
    EXPECT_EQ(in<QComboBox>(window, "m_comboAmount").itemText(0),
              QStringLiteral("All the free space"));
    // Every command from the keyboard: Tab goes from the list to the choice,
    // Space makes it.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    in(window, "m_comboAmount").setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto& replug = in<QCheckBox>(window, "m_checkReplug");
    EXPECT_EQ(QApplication::focusWidget(), &replug);
    QTest::keyClick(&replug, Qt::Key_Space);
    EXPECT_TRUE(replug.isChecked());
    for (const char* next :
         {"m_btnStart", "m_btnCopyText", "m_btnSaveImage", "m_btnPrint", "m_btnHistory"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), &in(window, next)) << next;
    }
    window.reject();

    m_dialog.reset();
    BenchDialog& main = makeDialog();
    main.show();
    main.onSustained();
    auto* sustained = main.findChild<SustainedDialog*>();
    ASSERT_NE(sustained, nullptr);
    QTest::mouseClick(sustained->findChild<QWidget*>(QStringLiteral("m_btnCapacity")),
                      Qt::LeftButton);
    auto* fromSustained = sustained->findChild<CapacityDialog*>();
    ASSERT_NE(fromSustained, nullptr);
    EXPECT_TRUE(fromSustained->isVisible());
    EXPECT_TRUE(in<QLabel>(*fromSustained, "m_labelDrive")
                    .text()
                    .contains(QString::fromStdString(m_scratch.path())));
}

// Held in its write, the worker has handed samples and the map of what it
// sets out to write over; released, the read-back classes every cell ok, the
// verdict follows with its figures, and the run is kept; Copy, Save Image and
// Print give them; nothing is left.
TEST_F(CapacityDialogTest, TheCurvesAndTheMapGrowAndTheVerdictFollows)
{
    m_engine.holdAt = 4;
    CapacityDialog& window = openFromMenu();
    QTest::mouseClick(&in(window, "m_btnStart"), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return window.timeline().samples.size() == 3; }));
    EXPECT_TRUE(window.isBusy());
    EXPECT_FALSE(in(window, "m_comboAmount").isEnabled());
    EXPECT_FALSE(in(window, "m_checkReplug").isEnabled());
    EXPECT_EQ(in<IconButton>(window, "m_btnStart").caption(), QStringLiteral("Stop"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("VELMORA - Capacity check write (1/2)"));
    ASSERT_TRUE(pumpUntil([&] { return window.mapPicture().writtenBytes > 0; }));
    const QRegularExpression progress(
        QStringLiteral("^Writing… [0-9.]+ [MG]B of 1\\.1 GB \\(([0-9]+) %\\)$"));
    const QRegularExpressionMatch writing = progress.match(verdict(window));
    EXPECT_TRUE(writing.hasMatch()) << verdict(window).toStdString();
    EXPECT_LT(writing.captured(1).toInt(), 100);
    EXPECT_EQ(window.mapPicture().totalBytes, kGiB);
    EXPECT_EQ(window.mapPicture().map.cells().size(), 1024u);
    for (const SectorCounts& cell : window.mapPicture().map.cells()) EXPECT_EQ(cell.total(), 0u);

    m_engine.released = true;
    ASSERT_TRUE(waitForIdle(window));
    EXPECT_EQ(verdict(window), QStringLiteral("Genuine: 1.1 GB written and read back intact"));
    const QString figures = in<QLabel>(window, "m_labelReport").text();
    EXPECT_TRUE(figures.startsWith(QStringLiteral("Usable capacity: 1.1 GB (1,073,741,824 bytes)")))
        << figures.toStdString();
    auto& report = in<QLabel>(window, "m_labelReport");
    EXPECT_LE(report.heightForWidth(report.width()), report.height()) << "the figures do not fit";
    EXPECT_FALSE(window.timeline().samples.empty());
    EXPECT_FALSE(window.timeline().readSamples.empty());
    EXPECT_EQ(window.timeline().readSamples.back().bytesWritten, kGiB);
    for (const SectorCounts& cell : window.mapPicture().map.cells())
        EXPECT_EQ(cell[SectorClass::Ok], cell.total());
    EXPECT_EQ(window.mapPicture().map.cells().size(), 1024u);
    EXPECT_EQ(in<IconButton>(window, "m_btnStart").caption(), QStringLiteral("Start"));
    EXPECT_TRUE(m_scratch.tree().empty());

    const std::vector<KeptRun> kept = ResultStore(m_home.path() + "/results.sqlite3").runs();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].summary.kind, "verify");
    EXPECT_EQ(kept[0].report, window.reportText());
    ASSERT_NE(findFigure(kept[0].summary, "verify", "okSectors"), nullptr);
    EXPECT_EQ(findFigure(kept[0].summary, "verify", "okSectors")->value, 2097152.0);

    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(&in(window, "m_btnCopyText"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), window.reportText());
    EXPECT_EQ(window.reportText().rfind("Genuine: 1.1 GB written and read back intact\n", 0), 0u);

    ScratchDir pictures;
    const QString png = QString::fromStdString(pictures.path() + "/check.png");
    EXPECT_EQ(window.saveImage(png), std::nullopt);
    EXPECT_EQ(QImage(png).width(), 1400);
    const QString pdf = QString::fromStdString(pictures.path() + "/check.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    EXPECT_TRUE(window.printTo(printer));
    EXPECT_GT(std::filesystem::file_size(pdf.toStdString()), 2000u);
}

// Start shows Stop on the screen while the write goes on; Stop, Enter, and
// the main window's end each stop the write at its next transfer and remove
// its files.
TEST_F(CapacityDialogTest, EndingDuringTheWriteLeavesNothing)
{
    const struct {
        const char* how;
        std::function<void(BenchDialog&, CapacityDialog&)> end;
    } enders[] = {
        {"Stop",
         [](BenchDialog&, CapacityDialog& w) {
             QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("m_btnStart")), Qt::LeftButton);
         }},
        {"Enter", [](BenchDialog&, CapacityDialog& w) { QTest::keyClick(&w, Qt::Key_Return); }},
        {"the main window ends", [](BenchDialog& dlg, CapacityDialog&) { dlg.stopAndClose(); }},
    };
    for (const auto& ender : enders) {
        SCOPED_TRACE(ender.how);
        m_engine.holdAt = 3;
        m_engine.released = false;
        m_engine.measured = 0;
        CapacityDialog& window = openFromMenu();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        auto& start = in<IconButton>(window, "m_btnStart");
        const PaintCount startPaints(start);
        window.onStart();
        ASSERT_TRUE(pumpUntil([&] { return m_engine.measured == 3; }));
        EXPECT_EQ(start.caption(), QStringLiteral("Stop"));
        EXPECT_GT(startPaints.paints, 0) << "Stop is not drawn";
        ASSERT_FALSE(m_scratch.tree().empty()) << "the check's files are there while it writes";
        ender.end(*m_dialog, window);
        ASSERT_TRUE(pumpUntil([&] { return !window.isBusy(); }));
        window.waitForRunToEnd();
        EXPECT_EQ(m_engine.measured, 3);
        EXPECT_TRUE(m_scratch.tree().empty());
        m_dialog.reset();
    }
}

// With the choice made, the write keeps its files and the box waits: Later
// leaves them on the drive; Start (the choice still made) asks again, and
// Read Back reads them back onto the chart beside their write and removes
// them.
TEST_F(CapacityDialogTest, UnplugAndReplugKeepsTheFilesUntilReadBack)
{
    CapacityDialog& window = openFromMenu();
    in<QCheckBox>(window, "m_checkReplug").setChecked(true);
    window.onStart();
    QMessageBox* box = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        box = window.findChild<QMessageBox*>(QStringLiteral("replugBox"));
        return box && box->isVisible();
    }));
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(box->text().contains(QStringLiteral("Unplug the drive and plug it in again")));
    EXPECT_TRUE(verdict(window).startsWith(QStringLiteral("Kept: 1.1 GB written")));
    const std::vector<std::string> kept = m_scratch.tree();
    ASSERT_EQ(kept.size(), 6u);  // the directory, four files of 256 MiB and the mark
    EXPECT_EQ(kept.back(), kept.front() + "/VELMORA.KEPT");
    const size_t written = window.timeline().samples.size();
    ASSERT_GT(written, 0u);

    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("replugLater")), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !window.findChild<QMessageBox*>("replugBox"); }));
    EXPECT_EQ(m_scratch.tree(), kept);
    EXPECT_TRUE(in<QLabel>(window, "m_labelReport")
                    .text()
                    .endsWith(QStringLiteral("Start with the choice made reads them back.")));

    window.onStart();
    ASSERT_TRUE(pumpUntil([&] {
        box = window.findChild<QMessageBox*>(QStringLiteral("replugBox"));
        return box && box->isVisible();
    }));
    QTest::keyClick(box, Qt::Key_Return);  // Read Back
    ASSERT_TRUE(pumpUntil([&] { return window.isBusy(); }));
    ASSERT_TRUE(waitForIdle(window));
    EXPECT_EQ(verdict(window), QStringLiteral("Genuine: 1.1 GB written and read back intact"));
    EXPECT_TRUE(in<QLabel>(window, "m_labelReport")
                    .text()
                    .contains(QStringLiteral("the kept files were read back on the mount they "
                                             "were written on")));
    auto& report = in<QLabel>(window, "m_labelReport");
    EXPECT_LE(report.heightForWidth(report.width()), report.height()) << "the figures do not fit";
    EXPECT_EQ(window.timeline().samples.size(), written);
    EXPECT_FALSE(window.timeline().readSamples.empty());
    EXPECT_TRUE(m_scratch.tree().empty());
    const std::vector<KeptRun> runs = ResultStore(m_home.path() + "/results.sqlite3").runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].summary.kind, "verify");
    EXPECT_NE(runs[0].summary.comparisonKey, runs[1].summary.comparisonKey);
}

}  // namespace
}  // namespace velmora::test
