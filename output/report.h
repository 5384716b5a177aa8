#pragma once
// The fixed-layout text report of the scores and the list selections, shared
// by the window (clipboard, printing) and the headless runner.

#include <cstdint>
#include <string>

namespace velmora {

inline constexpr const char* kVersionText = "1.01";
// Our notice in the report's first line; also shown in the about box.
extern const char* const kMakersNotice;

// The figures a report shows. The copy arrays are in button order:
// 2K, 32K, 256K, Variable.
struct ReportFigures {
    int32_t disk = 0, read = 0, write = 0, randomRead = 0, randomWrite = 0;
    int32_t copyKbPerSec[4]{};
    int32_t copyOpsPerMin[4]{};
};

// The 13-line report, every line ending in CR LF. driveItemText is the
// selected drive item (its root is printed) or empty when none is selected;
// sizeText and copySizeText are the selected size list texts or empty.
std::string BuildReport(const ReportFigures& figures, const std::string& driveItemText,
                        const std::string& sizeText, const std::string& copySizeText);

// The Copy composite of four figures of one unit: (sum + 1) >> 2 in unsigned
// 32-bit arithmetic.
int32_t CopyComposite(const int32_t figures[4]);

}  // namespace velmora
