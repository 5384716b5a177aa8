#pragma once
// The runner's names for the eight tests and the three groups, and the
// selection mask bits and score buttons they stand for.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/run.h"

namespace velmora {

struct TestName {
    std::string_view token;    // as given to --tests and used as a JSON key
    std::string_view caption;  // as the window's button draws it
    ScoreId score;
    uint32_t mask;
};

// The eight single tests, in the order a run makes them.
std::span<const TestName> SingleTests();

// The eleven scores, each with its token: the single tests and all, disk, copy.
std::span<const TestName> AllScores();

// The single test whose score button is `score`; nullptr for a composite.
const TestName* SingleTestOf(ScoreId score);

// "all", "disk", "copy" or a comma list of tokens (groups allowed in it) to a
// selection mask; nullopt for an unknown or empty item.
std::optional<uint32_t> ParseTestList(std::string_view list);

}  // namespace velmora
