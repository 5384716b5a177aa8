// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Printing, for every window: one page on a printer the user picks, the job
// checked to have started; the report text is one such page.

#include <functional>
#include <string>

#include "output/qt_print_dialog.h"
#include "output/qt_print_error_box.h"

class QPainter;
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

// Paints a page with a painter begun on the printer, in its device pixels.
using PagePainter = std::function<void(QPainter& painter)>;

// A window's Print command: lets the user pick a printer (starting from the
// system's default each time) and prints the page on it. A cancelled dialog
// prints and shows nothing.
void printWithDialog(QWidget* parent, const PagePainter& page, const PrintOptions& options = {});

// Paints the page on printer as the job "VELMORA". When the job cannot start,
// shows "Error :StartDoc" over messageParent and returns false. Otherwise
// returns whether the job ended cleanly (no message for that).
bool printPageOn(QPrinter& printer, const PagePainter& page, QWidget* messageParent,
                 const PrintOptions& options = {});

// The report's page: its lines, from a copy of its own taken now.
PagePainter reportPage(const std::string& reportText);

// The Print command of the report, and its page on a printer, as above.
void printReportWithDialog(QWidget* parent, const std::string& reportText,
                           const PrintOptions& options = {});
bool printReportOn(QPrinter& printer, const std::string& reportText, QWidget* messageParent,
                   const PrintOptions& options = {});

}  // namespace velmora
