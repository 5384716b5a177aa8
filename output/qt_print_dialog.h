#pragma once
// The print dialog of the Print command, and a hook that lets tests answer it
// without a modal dialog.

#include <memory>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace velmora {

// All pages, no page numbers, no selection; Print to File stays available.
// Not shown.
std::unique_ptr<QPrintDialog> MakeReportPrintDialog(QPrinter& printer, QWidget* parent);

// Runs the dialog modally on printer; true when the user chose to print.
bool RunReportPrintDialog(QPrinter& printer, QWidget* parent);

using PrintDialogRunner = bool (*)(QPrinter& printer, QWidget* parent);
// Replaces how RunReportPrintDialog asks the user; nullptr brings back the
// real dialog. Returns the replacement that was in force.
PrintDialogRunner SetPrintDialogRunnerForTests(PrintDialogRunner runner);

}  // namespace velmora
