// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include "output/qt_print_error_box.h"
#include "output/qt_print_layout.h"
#include "output/qt_printing.h"
#include "output/report.h"
#include "qt_pdf_text.h"

namespace velmora {
namespace {

using velmora::test::PdfLine;
using velmora::test::readPdfFontNames;
using velmora::test::readPdfInfo;
using velmora::test::readPdfLines;

// Gives the figures different values, so that lines swapped or repeated on the page show up as
// wrong words.
std::string sampleReport()
{
    ReportFigures figures{324, 730, 410, 95, 60, {28, 320, 900, 960}, {840, 600, 300, 12}};
    return buildReport(figures, "/media/ann/USB", "100MB", "1MB");
}

// The report's lines as the page should show them: index on the page (the
// k in margin + k * pitch) and the words of every non-empty line.
struct ExpectedLine {
    // Counts empty lines too, since they take up a line pitch on the page although no words can be
    // read back from them.
    int index;
    QString words;
};

// Splits at each CR LF and drops text after the last one. For example, "a\r\n\r\nb\r\n" gives {0,
// "a"} and {2, "b"}: the empty line is left out but still uses up index 1.
std::vector<ExpectedLine> nonEmptyLines(const std::string& report)
{
    std::vector<ExpectedLine> lines;
    int index = 0;
    for (std::string::size_type start = 0, end;
         (end = report.find("\r\n", start)) != std::string::npos; start = end + 2, ++index) {
        // simplified() matches the single-spaced words read from the PDF, and turns a line of
        // nothing but blanks into an empty one, which is then skipped.
        const QString line = QString::fromUtf8(report.substr(start, end - start)).simplified();
        if (!line.isEmpty()) lines.push_back({index, line});
    }
    return lines;
}

struct ErrorBoxLog {
    int shown = 0;
    QWidget* parent = nullptr;
};
// Global because recordErrorBox is a free function with no other place to leave its result;
// PrintTest::SetUp resets it.
ErrorBoxLog g_errorBoxLog;

// Keeps the parent as well as the count, so a test can check that the owner window reached the
// error box.
void recordErrorBox(QWidget* parent)
{
    ++g_errorBoxLog.shown;
    g_errorBoxLog.parent = parent;
}

// A temporary directory of the test's own and an error box that is only counted.
class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        g_errorBoxLog = {};
    }

    // Only builds the path; nothing is created on disk.
    QString pathIn(const QString& name) const { return m_dir.filePath(name); }
    // Lists directories as well as files, so a directory created on the way to a failed job would
    // be noticed too.
    QStringList filesLeft() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir{QStringLiteral("/tmp/velmora-print-XXXXXX")};
    // Only the error box is replaced here; the dialog entry is the program's own. The tests set up
    // the printer themselves and go straight to printReportOn.
    const PrintOptions m_recorded{runReportPrintDialog, &recordErrorBox};
};

struct PageCase {
    const char* name;
    int dpi;
    QSizeF pagePt;
    QMarginsF marginsPt;
    int expectedMarginPx;  // -1: printable width / 20; else the page has no margins at 72 dpi
};

// GoogleTest finds this overload by argument lookup and prints the case's name in messages instead
// of the struct's raw bytes.
void PrintTo(const PageCase& page, std::ostream* out)
{
    *out << page.name;
}

class PrintedPageTest : public PrintTest, public ::testing::WithParamInterface<PageCase> {
protected:
    // Makes a PDF printer from the current case. It has to run before anything is measured,
    // because widths, font metrics and the printable area all depend on resolution, page size and
    // margins.
    void setUpPrinter(QPrinter& printer, const QString& pdfPath) const
    {
        const PageCase& page = GetParam();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        printer.setResolution(page.dpi);
        // ExactMatch keeps the size as given, rather than letting it snap to a standard size that
        // is nearly the same.
        printer.setPageSize(QPageSize(page.pagePt, QPageSize::Point, QString(),
                                      QPageSize::ExactMatch));
        printer.setPageMargins(page.marginsPt, QPageLayout::Point);
    }
};

TEST_P(PrintedPageTest, ReportLinesStandAtMarginPlusLinePitchOnOnePage)
{
    const PageCase& page = GetParam();
    const QString pdf = pathIn(QStringLiteral("report.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, pdf);
    // Measured against the printer, not the screen, so the pitch comes out in the printer's pixels
    // at the case's resolution.
    const QFontMetrics defaultFont(QFont(), &printer);
    const int pitchPx = defaultFont.height() + defaultFont.leading();
    if (page.expectedMarginPx >= 0) {
        // At 72 dpi a point is one pixel, so without margins the printable width must equal the
        // page width, 640 or 659. The fixed margin of 32 makes sense only if this holds.
        ASSERT_EQ(printer.width(), qRound(page.pagePt.width()));
    }
    // Integer division, so the fraction is cut off: 640 / 20 gives 32, and 659 / 20 gives 32 as
    // well, not 33.
    const int marginPx = page.expectedMarginPx >= 0 ? page.expectedMarginPx : printer.width() / 20;
    // Positions read from the PDF count from the paper's corner, while the report's margin counts
    // from the printable area, so this offset is subtracted below. A left margin of 28 pt at 300
    // dpi is about 117 px.
    const QPointF printableOriginPx = printer.pageRect(QPrinter::DevicePixel).topLeft();
    const double pxPerPt = page.dpi / 72.0;

    const std::string report = sampleReport();
    ASSERT_TRUE(printReportOn(printer, report, nullptr, m_recorded));

    EXPECT_EQ(g_errorBoxLog.shown, 0);
    QString error;
    const auto info = readPdfInfo(pdf, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(info.pages, 1);
    EXPECT_EQ(info.title, QStringLiteral("VELMORA"));
    // A single name in the list also shows that no second font was substituted for some of the
    // characters.
    EXPECT_EQ(readPdfFontNames(pdf, &error), QStringList{QStringLiteral("IPAGothic")});

    const std::vector<PdfLine> printed = readPdfLines(pdf, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const std::vector<ExpectedLine> expected = nonEmptyLines(report);
    ASSERT_EQ(expected.size(), 9u);
    // Both sizes are asserted before the loop, which indexes the two lists in step.
    ASSERT_EQ(printed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("report line " + std::to_string(expected[i].index + 1));
        EXPECT_EQ(printed[i].text(), expected[i].words);
        const double topPx = printed[i].yMinPt * pxPerPt - printableOriginPx.y();
        // The index includes empty lines, so a blank line that was skipped rather than spaced
        // would move every later line up by a pitch. One pixel is allowed for rounding.
        EXPECT_NEAR(topPx, marginPx + expected[i].index * pitchPx, 1.0);
        // The left edge is compared for indexes 0 to 2 only; for later lines the words and the
        // height are checked.
        if (expected[i].index < 3) {
            const double leftPx = printed[i].words.front().xMinPt * pxPerPt - printableOriginPx.x();
            EXPECT_NEAR(leftPx, marginPx, 1.0);
        }
    }
}

// The width of 659 is the last one to give a margin of 32, as 660 / 20 is 33. The lambda's names
// become part of the test names, so they must be unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Pages, PrintedPageTest,
    ::testing::Values(PageCase{"A4At300DpiWithMargins", 300, {595, 842}, {28, 34, 28, 34}, -1},
                      PageCase{"LetterAt600DpiNoMargins", 600, {612, 792}, {0, 0, 0, 0}, -1},
                      PageCase{"Width640PxGivesMargin32", 72, {640, 842}, {0, 0, 0, 0}, 32},
                      PageCase{"Width659PxGivesMargin32Too", 72, {659, 842}, {0, 0, 0, 0}, 32}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST_F(PrintTest, UnstartableJobShowsStartDocErrorOnceAndWritesNothing)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The directory is never created, so opening the output file fails and with it the start of
    // the job.
    const QString pdf = pathIn(QStringLiteral("missing-dir/report.pdf"));
    printer.setOutputFileName(pdf);
    QWidget owner;

    EXPECT_FALSE(printReportOn(printer, sampleReport(), &owner, m_recorded));

    EXPECT_EQ(g_errorBoxLog.shown, 1);
    EXPECT_EQ(g_errorBoxLog.parent, &owner);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // Checks the whole directory, so neither a partial file nor a newly made missing-dir may be
    // left behind.
    EXPECT_TRUE(filesLeft().isEmpty()) << filesLeft().join(QLatin1Char(' ')).toStdString();
}

TEST(PrintLayoutTest, PrintFontIsTheFixedPitchGothicWhoseCellFitsTheLinePitch)
{
    for (int dpi : {72, 300, 1200}) {
        SCOPED_TRACE(dpi);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(dpi);
        // Taken after setResolution, as the metrics follow the printer's resolution.
        const QFontMetrics defaultFont(QFont(), &printer);

        const PrintLayout layout = makePrintLayout(printer);

        EXPECT_EQ(layout.linePitchPx, defaultFont.height() + defaultFont.leading());
        // QFontInfo tells which face was really matched, not the one requested, so a missing font
        // shows up here as another family.
        const QFontInfo face(layout.font);
        EXPECT_EQ(face.family(), QStringLiteral("IPAGothic"));
        EXPECT_FALSE(face.bold() || face.italic());
        const QFontMetrics printFont(layout.font, &printer);
        // A narrow and a wide letter: in a proportional font their advances would differ.
        EXPECT_EQ(printFont.horizontalAdvance(QLatin1Char('i')),
                  printFont.horizontalAdvance(QLatin1Char('W')))
            << "report columns need one advance for every half-width character";
        const int cellPx = printFont.height();
        // Together with the next check this leaves two heights: for a pitch of 50 px, the cell may
        // be 50 or 49. A taller cell would run into the next line.
        EXPECT_LE(cellPx, layout.linePitchPx);
        EXPECT_GE(cellPx, layout.linePitchPx - 1);
    }
}

// A line counts only once its CR LF has been seen, so text without one yields no line. An empty
// line between two line ends is kept, and a lone line feed stays inside its line.
TEST(SplitCrLfLinesTest, LinesEndAtEachCrLfAndTheTailIsDropped)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"no line end", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\r\ntail", {"a"}},
        {"lone\nfeed\r\n", {"lone\nfeed"}},
        {"ドライブ\r\n", {"ドライブ"}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitCrLfLines(c.text), c.lines) << c.text;
}

}  // namespace
}  // namespace velmora
