// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The classic test table with one row added, an "8K" copy test, as a new test
// would be added: the tests show that the row alone makes the test appear in
// the runner's names, the run and its composites, the report's arithmetic and
// the window's buttons and accessible texts.

#include <vector>

#include "engine/classic/classic_tests.h"

namespace velmora::test {

inline constexpr ScoreId kScore8K = static_cast<ScoreId>(1020);
inline constexpr uint32_t kMask8K = 0x100;

inline TestTable tableWith8K()
{
    static const std::vector<TestRow> table = [] {
        std::vector<TestRow> rows(std::begin(kClassicTests), std::end(kClassicTests));
        rows.push_back({kScore8K, "8K", "8K", "8k", TestKind::Copy, kGroupCopy, kMask8K, 8,
                        ScoreUnit::CopyFigure, nullptr, 8192});
        return rows;
    }();
    return table;
}

}  // namespace velmora::test
