// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What a run's result card shows, in words, as the run's record gives it:
// the picture (output/qt_result_card) only lays it out.

#include <string>
#include <vector>

namespace velmora {

// One line under the figures: "health: passed; 3 % used ...".
struct CardFact {
    std::string label;  // "drive", "health", "warnings", "storage", "link", "conditions"
    std::string text;
    bool warning = false;  // drawn in the warning colour
};

struct ResultCard {
    std::string title;     // "Queue depth on /mnt/data"
    std::string subtitle;  // "2026-05-01T10:00:00Z · host · VELMORA 1.4.0"
    // The figures: a column per figure after the test's, a row per test.
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;
    std::vector<CardFact> facts;
};

}  // namespace velmora
