#pragma once
// Prints the report text on one page.

#include <string>

class QPrinter;
class QWidget;

namespace velmora {

inline constexpr const char* kPrintDocumentName = "VELMORA";

// The Print command: keeps its own copy of the report, lets the user pick a
// printer (starting from the system's default each time) and prints on it.
// A cancelled dialog prints and shows nothing.
void PrintReportWithDialog(QWidget* parent, const std::string& reportText);

// Paints the report on one page of printer, in its device pixels, as the job
// "VELMORA". When the job cannot start, shows "Error :StartDoc" over
// messageParent and returns false. Otherwise returns whether the job ended
// cleanly (no message for that).
bool PrintReportOn(QPrinter& printer, const std::string& reportText, QWidget* messageParent);

}  // namespace velmora
