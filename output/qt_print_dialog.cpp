#include "output/qt_print_dialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace velmora {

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
    return MakeReportPrintDialog(printer, parent)->exec() == QDialog::Accepted;
}

}  // namespace velmora
