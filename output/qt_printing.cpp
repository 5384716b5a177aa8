// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/qt_printing.h"

#include <QPainter>
#include <QPrinter>

#include "output/qt_print_layout.h"
#include "output/version.h"

namespace velmora {
namespace {

// Prints the report: printReportWithDialog lets the user set up a printer, and printReportOn lays
// out the page, starts the job and has paintLines draw line by line. An empty line draws nothing
// but still moves down by the pitch. The dialog and error box are reached through PrintOptions.
void paintLines(QPainter& painter, const PrintLayout& layout, const std::vector<std::string>& lines)
{
    painter.setFont(layout.font);
    int topPx = layout.marginPx;
    for (const std::string& line : lines) {
        if (!line.empty()) {
            painter.drawText(QPoint(layout.marginPx, topPx + layout.ascentPx),
                             QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
        }
        topPx += layout.linePitchPx;
    }
}

}  // namespace

void printReportWithDialog(QWidget* parent, const std::string& reportText,
                           const PrintOptions& options)
{
    // The dialog runs an event loop, in which the caller's string could change before printing
    // starts.
    const std::string report = reportText;
    QPrinter printer(QPrinter::HighResolution);
    if (!options.runDialog(printer, parent)) return;
    printReportOn(printer, report, parent, options);
}

bool printReportOn(QPrinter& printer, const std::string& reportText, QWidget* messageParent,
                   const PrintOptions& options)
{
    printer.setDocName(QString::fromLatin1(kProgramTitle));
    const PrintLayout layout = makePrintLayout(printer);
    QPainter painter;
    if (!painter.begin(&printer)) {
        options.showStartDocError(messageParent);
        return false;
    }
    paintLines(painter, layout, splitCrLfLines(reportText));
    // Ended explicitly, because the destructor would lose the result.
    return painter.end();
}

}  // namespace velmora
