#include "output/qt_print_dialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace velmora {
namespace {

PrintDialogRunner g_runner = nullptr;

}  // namespace

std::unique_ptr<QPrintDialog> MakeReportPrintDialog(QPrinter& printer, QWidget* parent)
{
    printer.setPrintRange(QPrinter::AllPages);
    auto dialog = std::make_unique<QPrintDialog>(&printer, parent);
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                       QAbstractPrintDialog::PrintCollateCopies);
    return dialog;
}

bool RunReportPrintDialog(QPrinter& printer, QWidget* parent)
{
    if (g_runner != nullptr) return g_runner(printer, parent);
    return MakeReportPrintDialog(printer, parent)->exec() == QDialog::Accepted;
}

PrintDialogRunner SetPrintDialogRunnerForTests(PrintDialogRunner runner)
{
    PrintDialogRunner previous = g_runner;
    g_runner = runner;
    return previous;
}

}  // namespace velmora
