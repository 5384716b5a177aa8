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

void PaintLines(QPainter& painter, const PrintLayout& layout, const std::vector<std::string>& lines)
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

void PrintReportWithDialog(QWidget* parent, const std::string& reportText,
                           const PrintOptions& options)
{
    const std::string report = reportText;
    QPrinter printer(QPrinter::HighResolution);
    if (!options.runDialog(printer, parent)) return;
    PrintReportOn(printer, report, parent, options);
}

bool PrintReportOn(QPrinter& printer, const std::string& reportText, QWidget* messageParent,
                   const PrintOptions& options)
{
    printer.setDocName(QString::fromLatin1(kProgramTitle));
    const PrintLayout layout = MakePrintLayout(printer);
    QPainter painter;
    if (!painter.begin(&printer)) {
        options.showStartDocError(messageParent);
        return false;
    }
    PaintLines(painter, layout, SplitCrLfLines(reportText));
    return painter.end();
}

}  // namespace velmora
