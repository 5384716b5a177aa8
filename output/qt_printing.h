// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Prints the report text on one page.

#include <string>

#include "output/qt_print_dialog.h"
#include "output/qt_print_error_box.h"

class QPrinter;
class QWidget;

namespace velmora {

// How a print asks the user for a printer and says that the job cannot start.
// The program keeps the real dialog and box; a test answers them itself.
struct PrintOptions {
    bool (*runDialog)(QPrinter& printer, QWidget* parent) = &velmora::runReportPrintDialog;
    // Qualified: here the bare name is this member, which would start out as itself.
    void (*showStartDocError)(QWidget* parent) = &velmora::showStartDocError;
};

// The Print command: keeps its own copy of the report, lets the user pick a
// printer (starting from the system's default each time) and prints on it.
// A cancelled dialog prints and shows nothing.
void printReportWithDialog(QWidget* parent, const std::string& reportText,
                           const PrintOptions& options = {});

// Paints the report on one page of printer, in its device pixels, as the job
// "VELMORA". When the job cannot start, shows "Error :StartDoc" over
// messageParent and returns false. Otherwise returns whether the job ended
// cleanly (no message for that).
bool printReportOn(QPrinter& printer, const std::string& reportText, QWidget* messageParent,
                   const PrintOptions& options = {});

}  // namespace velmora
