// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The print dialog of the Print command.

#include <memory>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace velmora {

// All pages, no page numbers, no selection; Print to File stays available.
// A page range the platform's dialog still offers holds the one page only.
// Not shown.
std::unique_ptr<QPrintDialog> makeReportPrintDialog(QPrinter& printer, QWidget* parent);

// Runs the dialog modally on printer; true when the user chose to print.
bool runReportPrintDialog(QPrinter& printer, QWidget* parent);

}  // namespace velmora
