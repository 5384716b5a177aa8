// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/run/test_table.h"

#include <algorithm>

namespace velmora {

// The first match wins. The pointer leads into the caller's table and is valid only as long as
// those rows are.
const TestRow* rowOf(TestTable tests, ScoreId score)
{
    for (const TestRow& row : tests) {
        if (row.score == score) return &row;
    }
    return nullptr;
}

const TestRow* rowOfToken(TestTable tests, std::string_view token)
{
    for (const TestRow& row : tests) {
        if (row.token == token) return &row;
    }
    return nullptr;
}

std::vector<const TestRow*> singleTestsInRunOrder(TestTable tests)
{
    std::vector<const TestRow*> singles;
    for (const TestRow& row : tests) {
        if (!isComposite(row)) singles.push_back(&row);
    }
    // Rows with equal runOrder keep their table order, so the sequence is the same on every call.
    std::stable_sort(singles.begin(), singles.end(),
                     [](const TestRow* a, const TestRow* b) { return a->runOrder < b->runOrder; });
    return singles;
}

const char* depthDirectionText(DepthDirection direction)
{
    switch (direction) {
    case DepthDirection::Read: return "Read";
    case DepthDirection::Write: return "Write";
    case DepthDirection::Mix: return "Mix";
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new direction lacks its text.
    return "";
}

}  // namespace velmora
