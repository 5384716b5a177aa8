// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Program output and reports cut into their lines, for the tests.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace velmora::test {

// Lines ending in LF; a last line without one counts too.
inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The runner's stderr lines but those it gives of the drives and the
// conditions after a run ("drive:", "health:", "warnings:", "drive-side
// proof:", "conditions:"), for a test about the other lines.
inline std::vector<std::string> linesBesideDriveFacts(const std::string& text)
{
    std::vector<std::string> lines;
    for (const std::string& line : linesOf(text)) {
        bool fact = false;
        for (const char* label :
             {"drive: ", "health: ", "warnings: ", "drive-side proof: ", "conditions: "})
            fact = fact || line.rfind(label, 0) == 0;
        if (!fact) lines.push_back(line);
    }
    return lines;
}

// A report's lines; each must end in CR LF.
inline std::vector<std::string> crLfLines(const std::string& report)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < report.size()) {
        const size_t end = report.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "text after the last CR LF: " << report.substr(start);
            break;
        }
        lines.push_back(report.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace velmora::test
