// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/qt_print_dialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace velmora {

std::unique_ptr<QPrintDialog> makeReportPrintDialog(QPrinter& printer, QWidget* parent)
{
    printer.setPrintRange(QPrinter::AllPages);
    auto dialog = std::make_unique<QPrintDialog>(&printer, parent);
    // Qt's own dialog on Unix offers "Pages from ... to ..." even without
    // PrintPageRange; the report is one page, so that is all it may hold.
    // (setMinMax turns PrintPageRange on; the options below turn it off.)
    dialog->setMinMax(1, 1);
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                       QAbstractPrintDialog::PrintCollateCopies);
    return dialog;
}

bool runReportPrintDialog(QPrinter& printer, QWidget* parent)
{
    return makeReportPrintDialog(printer, parent)->exec() == QDialog::Accepted;
}

}  // namespace velmora
