// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/qt_printing.h"

#include <QPainter>
#include <QPrinter>

#include "output/qt_print_layout.h"
#include "output/version.h"

namespace velmora {

// Takes a page from the dialog to the finished job: printWithDialog has a fresh printer set up by
// the user, and printPageOn opens the job, runs the page's painter and closes it. The report
// functions only wrap the text as such a page. Dialog and error box are reached through the
// options' pointers, so both must be set.
void printWithDialog(QWidget* parent, const PagePainter& page, const PrintOptions& options)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!options.runDialog(printer, parent)) return;
    printPageOn(printer, page, parent, options);
}

bool printPageOn(QPrinter& printer, const PagePainter& page, QWidget* messageParent,
                 const PrintOptions& options)
{
    // Set before begin(), which starts the job under this name.
    printer.setDocName(QString::fromLatin1(kProgramTitle));
    QPainter painter;
    if (!painter.begin(&printer)) {
        options.showStartDocError(messageParent);
        return false;
    }
    page(painter);
    return painter.end();
}

PagePainter reportPage(const std::string& reportText)
{
    // The lines are split once and owned by the closure; the layout waits for the painter, whose
    // device gives the measures.
    return [lines = splitCrLfLines(reportText)](QPainter& painter) {
        const PrintLayout layout = makePrintLayout(*painter.device());
        painter.setFont(layout.font);
        int topPx = layout.marginPx;
        for (const std::string& line : lines) {
            if (!line.empty()) {
                // A point given to drawText is the baseline: margin 100, ascent 20 and pitch 25
                // put the lines at 120, 145, 170.
                painter.drawText(QPoint(layout.marginPx, topPx + layout.ascentPx),
                                 QString::fromUtf8(line.data(),
                                                   static_cast<qsizetype>(line.size())));
            }
            // Empty lines draw nothing but still take their height.
            topPx += layout.linePitchPx;
        }
    };
}

void printReportWithDialog(QWidget* parent, const std::string& reportText,
                           const PrintOptions& options)
{
    printWithDialog(parent, reportPage(reportText), options);
}

bool printReportOn(QPrinter& printer, const std::string& reportText, QWidget* messageParent,
                   const PrintOptions& options)
{
    return printPageOn(printer, reportPage(reportText), messageParent, options);
}

}  // namespace velmora
