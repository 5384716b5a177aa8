// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "kinds/depth/depth_names.h"

#include "engine/depth/depth_tests.h"

namespace velmora {

namespace {

// The mask of the rows of one test in the given directions.
uint32_t rowsOfTest(std::string_view token, bool mix)
{
    uint32_t mask = 0;
    for (const TestRow& row : depthTests()) {
        // Rows of other kinds share this table, so the kind is checked before the depth fields are
        // compared.
        if (row.kind != TestKind::Depth || row.depth.testToken != token) continue;
        // With mix false this takes both the Read and the Write row, with mix true the Mix row
        // alone.
        if ((row.depth.direction == DepthDirection::Mix) == mix) mask |= row.maskBit;
    }
    return mask;
}

// The Read or Write row named by its JSON key ("rnd4k-q32t1-read"); 0 for none.
uint32_t rowOfName(std::string_view name)
{
    for (const TestRow& row : depthTests()) {
        if (row.kind == TestKind::Depth && row.depth.direction != DepthDirection::Mix &&
            row.token == name)
            return row.maskBit;
    }
    return 0;
}

}  // namespace

std::optional<uint32_t> parseDepthTestList(std::string_view text)
{
    // Both words count only as the whole text; inside a comma list they are looked up like any
    // test name.
    if (text == "default") return kMaskDepthDefault;
    if (text == "all") return kMaskDepthReadWrite;
    uint32_t mask = 0;
    while (true) {
        const size_t comma = text.find(',');
        const std::string_view name = text.substr(0, comma);
        // A token gives its Read and Write rows, a row key just one. Names must match exactly,
        // blanks included, and a Mix row's key is not accepted. A repeated name changes nothing,
        // as the masks are joined with OR.
        const uint32_t rows = rowsOfTest(name, false) | rowOfName(name);
        if (rows == 0) return std::nullopt;
        mask |= rows;
        if (comma == std::string_view::npos) return mask;
        text.remove_prefix(comma + 1);
    }
}

uint32_t depthMixMaskOf(uint32_t mask)
{
    uint32_t mix = 0;
    // The Read and Write rows of a test lead to the same Mix row, which OR keeps single.
    for (const TestRow& row : depthTests()) {
        if (row.kind == TestKind::Depth && (mask & row.maskBit))
            mix |= rowsOfTest(row.depth.testToken, true);
    }
    return mix;
}

std::string depthTokensText(size_t lineChars, const std::string& nextLineIndent)
{
    std::string text;
    size_t lineStart = 0;
    for (const TestRow& row : depthTests()) {
        // The Read row stands for its test, so each token is listed once.
        if (row.kind != TestKind::Depth || row.depth.direction != DepthDirection::Read) continue;
        const std::string_view token = row.depth.testToken;
        if (!text.empty()) {
            text += ",";
            // The two ones are the blank before the token and the comma that may follow it. With
            // lineChars 60, a line of 47 characters takes a token of 11 (47 + 1 + 11 + 1 = 60),
            // while one of 48 breaks. The indent is not counted, as lineStart is set after it.
            if (text.size() - lineStart + 1 + token.size() + 1 > lineChars) {
                text += "\n" + nextLineIndent;
                lineStart = text.size();
            } else {
                text += " ";
            }
        }
        text += token;
    }
    return text;
}

}  // namespace velmora
