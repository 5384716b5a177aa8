// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "kinds/classic/test_names.h"

namespace velmora {

// Splits the list at its commas and joins the items' masks with OR, so a repeated or overlapping
// item changes nothing, while one unknown item rejects the whole list.
std::optional<uint32_t> parseTestList(std::string_view list, TestTable tests)
{
    uint32_t mask = 0;
    size_t start = 0;
    while (true) {
        size_t comma = list.find(',', start);
        std::string_view item =
            list.substr(start,
                        comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const TestRow* row = rowOfToken(tests, item);
        if (!row) return std::nullopt;
        mask |= maskOf(*row, tests);
        if (comma == std::string_view::npos) return mask;
        // For "disk," this is 5, the list's length, so one last empty item is looked up.
        start = comma + 1;
    }
}

}  // namespace velmora
