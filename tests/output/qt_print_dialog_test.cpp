// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "output/qt_print_dialog.h"
#include "output/qt_print_error_box.h"
#include "output/qt_printing.h"
#include "output/report.h"
#include "qt_pdf_text.h"

namespace velmora {
namespace {

// What the stand-in for the print dialog does and saw.
struct DialogScript {
    // What scriptedDialog returns to the code under test: true stands for a dialog closed with
    // Print, false for a cancelled one.
    bool accept = false;
    QString pdfPath;
    std::string* reportSource = nullptr;  // changed while the "dialog" is open
    int calls = 0;
    // Both lists are filled before scriptedDialog changes the printer, so entry n shows the state
    // in which command n handed its printer over.
    QStringList outputFilesSeen;
    QStringList printerNamesSeen;
};
// The script is global because scriptedDialog is a free function that gets just the printer and a
// parent, so a test has no other way to pass it instructions or read back what it saw.
DialogScript g_script;
int g_errorBoxes = 0;

// Takes the place of the real dialog: it records the printer as it came, then points it at pdfPath
// and returns the scripted answer without waiting for anyone.
bool scriptedDialog(QPrinter& printer, QWidget*)
{
    ++g_script.calls;
    g_script.outputFilesSeen << printer.outputFileName();
    g_script.printerNamesSeen << printer.printerName();
    // Overwrites the caller's own string while printReportWithDialog is still running, as a
    // benchmark storing new figures behind an open dialog would.
    if (g_script.reportSource != nullptr) *g_script.reportSource = "figures stored meanwhile\r\n";
    // The printer is redirected to the PDF even when the answer is a cancel, so a job started by
    // mistake would leave a file that the test can find.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(g_script.pdfPath);
    return g_script.accept;
}

void countErrorBox(QWidget*)
{
    ++g_errorBoxes;
}

class PrintCommandTest : public ::testing::Test {
protected:
    // The globals outlast a single test, so both are reset here before each one.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // This also clears reportSource, which would otherwise keep pointing at a local string of
        // a test that has already ended.
        g_script = {};
        g_script.pdfPath = m_dir.filePath(QStringLiteral("chosen.pdf"));
        g_errorBoxes = 0;
    }

    // The trailing X characters are replaced to make a unique name, and the directory is removed
    // together with the fixture.
    QTemporaryDir m_dir{QStringLiteral("/tmp/velmora-printcmd-XXXXXX")};
    // Neither function opens a window, so tests using these options run without a user and without
    // an event loop to answer.
    const PrintOptions m_scripted{&scriptedDialog, &countErrorBox};
};

// What the message box that came up said; its Ok is pressed as soon as it shows.
struct ShownBox {
    QString text;
    bool modal = false;
};

// Must be called before the code that opens the box, since that call blocks until the box closes.
// The zero timer fires once an event loop runs, which is then the box's own. It fires once: with
// no visible box at that moment, shown keeps its empty text. The caller's ShownBox is held by
// reference and has to outlive the timer.
void answerTheMessageBoxOnceShown(ShownBox& shown)
{
    QTimer::singleShot(0, [&shown] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (box == nullptr || !box->isVisible()) continue;
            shown.text = box->text();
            // Read before the click below, because pressing Ok closes the box and ends its
            // modality.
            shown.modal = QApplication::activeModalWidget() == box;
            box->button(QMessageBox::Ok)->click();
        }
    });
}

// Sets the disk figure alone; the others keep the defaults of ReportFigures, which the report
// prints as zeros.
std::string reportOf(int32_t disk)
{
    ReportFigures figures;
    figures.disk = disk;
    return buildReport(figures, "/", "100MB", "1MB");
}

TEST_F(PrintCommandTest, CancelledDialogPrintsAndShowsNothing)
{
    g_script.accept = false;

    printReportWithDialog(nullptr, reportOf(324), m_scripted);

    // Shows that the dialog was really asked; without this, a command that did nothing at all
    // would pass the two checks below.
    EXPECT_EQ(g_script.calls, 1);
    EXPECT_FALSE(QFileInfo::exists(g_script.pdfPath));
    EXPECT_EQ(g_errorBoxes, 0);
}

TEST_F(PrintCommandTest, PrintsTheReportTakenBeforeTheDialogOpened)
{
    std::string report = reportOf(324);
    // A copy is needed for the comparison, as scriptedDialog overwrites report itself during the
    // call.
    const std::string original = report;
    g_script.accept = true;
    g_script.reportSource = &report;

    // Passes the very string that the script rewrites. Text read after the dialog closed would
    // give a page with the one replacement line instead of nine.
    printReportWithDialog(nullptr, report, m_scripted);

    QString error;
    const auto info = test::readPdfInfo(g_script.pdfPath, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(info.pages, 1);
    EXPECT_EQ(info.title, QStringLiteral("VELMORA"));
    const auto lines = test::readPdfLines(g_script.pdfPath, &error);
    // Stops the test here if the count differs, since the checks below index into lines.
    ASSERT_EQ(lines.size(), 9u);
    // The first report line without its line end; simplified() folds runs of blanks into one, so
    // that column padding does not matter in the comparison.
    EXPECT_EQ(lines[0].text(),
              QString::fromUtf8(original.substr(0, original.find("\r\n"))).simplified());
    EXPECT_EQ(lines[4].text(), QStringLiteral("324 0 0 0 0"));
}

TEST_F(PrintCommandTest, EveryCommandStartsFromTheSystemDefaultPrinter)
{
    g_script.accept = true;

    printReportWithDialog(nullptr, reportOf(1), m_scripted);
    printReportWithDialog(nullptr, reportOf(2), m_scripted);

    ASSERT_EQ(g_script.calls, 2);
    // The first call set the output file to chosen.pdf, so a printer kept between commands would
    // show that path here.
    EXPECT_TRUE(g_script.outputFilesSeen[1].isEmpty()) << "the first command's choice carried over";
    EXPECT_EQ(g_script.printerNamesSeen[0], QPrinterInfo::defaultPrinterName());
    EXPECT_EQ(g_script.printerNamesSeen[1], QPrinterInfo::defaultPrinterName());
}

TEST_F(PrintCommandTest, AJobThatCannotStartShowsTheProgramsOwnErrorBox)
{
    g_script.accept = true;
    // missing-dir is never created, so the output file cannot be opened and the job fails to
    // start.
    g_script.pdfPath = m_dir.filePath(QStringLiteral("missing-dir/chosen.pdf"));
    // Only the dialog is replaced; the error box stays at its default, so the real one comes up
    // and has to be answered by the timer below.
    PrintOptions options;
    options.runDialog = &scriptedDialog;
    QWidget owner;
    owner.show();
    ShownBox shown;
    answerTheMessageBoxOnceShown(shown);

    printReportWithDialog(&owner, reportOf(324), options);

    EXPECT_EQ(shown.text, QStringLiteral("Error :StartDoc"));
    EXPECT_TRUE(shown.modal);
    EXPECT_FALSE(QFileInfo::exists(g_script.pdfPath));
}

TEST(PrintDialogTest, OffersAllPagesAndPrintToFileWithoutPageNumbersOrSelection)
{
    QPrinter printer(QPrinter::HighResolution);
    // Set to something other than the expected value first, so that AllPages below must come from
    // makeReportPrintDialog.
    printer.setPrintRange(QPrinter::Selection);

    const auto dialog = makeReportPrintDialog(printer, nullptr);

    EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
    EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintToFile));
    EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
    EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintSelection));
    EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintCurrentPage));
    // The dialog works on the caller's printer, not on one of its own, so the printer has to
    // outlive it.
    EXPECT_EQ(dialog->printer(), &printer);
}

// The report has one page: the dialog's "Pages from ... to ..." holds page 1
// only, so whatever range the user types, the printer is given the one page.
// The real print dialog runs threads of its own inside the uninstrumented Qt
// libraries, and the page count is read by a program started afterwards: the
// race detector can follow neither.
#if defined(__SANITIZE_THREAD__)
TEST_F(PrintCommandTest, DISABLED_TheRealDialogsPageRangeHoldsTheOnePageOnly)
#else
TEST_F(PrintCommandTest, TheRealDialogsPageRangeHoldsTheOnePageOnly)
#endif
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The output file is settled beforehand, so accepting the dialog needs no file to be chosen.
    printer.setOutputFileName(g_script.pdfPath);
    const auto dialog = makeReportPrintDialog(printer, nullptr);
    QString typed;
    // Runs inside the loop of dialog->exec() below. The dialog is also the timer's context object,
    // so the callback is dropped if the dialog is gone by then.
    QTimer::singleShot(0, dialog.get(), [&] {
        // These are object names inside Qt's own dialog. If one is not found, typed stays empty
        // and the assertion after exec() reports it.
        auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
        auto* from = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
        auto* to = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
        if (range && from && to) {
            range->click();
            // A spin box clamps a value to its range: with 1 as both minimum and maximum, 3 and
            // then 2 both become 1, and typed reads "1-1".
            to->setValue(3);
            from->setValue(2);
            typed = from->text() + QLatin1Char('-') + to->text();
        }
        // Outside the condition on purpose: without it exec() would not return when the widgets
        // are missing.
        dialog->accept();
    });

    ASSERT_EQ(dialog->exec(), QDialog::Accepted);
    ASSERT_FALSE(typed.isEmpty())
        << "the dialog has no page range widgets named printRange, from, to";
    EXPECT_EQ(typed.toStdString(), "1-1");

    // Prints on the printer the dialog has just changed, so a page range left in it takes part in
    // the result.
    ASSERT_TRUE(printReportOn(printer, reportOf(324), nullptr, m_scripted));
    QString error;
    EXPECT_EQ(test::readPdfInfo(g_script.pdfPath, &error).pages, 1) << error.toStdString();
}

TEST(StartDocErrorBoxTest, IsAWarningWithOkUnderTheProgramTitle)
{
    QWidget owner;
    // The box is only built here, not shown, so its properties can be read without an event loop.
    const auto box = makeStartDocErrorBox(&owner);

    EXPECT_EQ(box->text(), QStringLiteral("Error :StartDoc"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("VELMORA"));
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Ok));
    EXPECT_EQ(box->parentWidget(), &owner);
}

TEST(StartDocErrorBoxTest, RealBoxIsModalAndClosesWithOk)
{
    QWidget owner;
    owner.show();
    ShownBox shown;
    answerTheMessageBoxOnceShown(shown);

    showStartDocError(&owner);

    EXPECT_EQ(shown.text, QStringLiteral("Error :StartDoc"));
    EXPECT_TRUE(shown.modal);
    // Once the call has returned, no modal window may remain to block the owner.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace velmora
