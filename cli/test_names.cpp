/*
 * Ties each test's command-line token and caption to its score and selection mask, in two fixed
 * tables: one of single tests, one that adds the groups. Parsing a test list looks tokens up in
 * the larger table and merges their masks, while finding the test of a score uses the smaller one,
 * so groups are never taken for tests.
 */
#include "cli/test_names.h"

#include <array>

namespace velmora {

namespace {

constexpr std::array<TestName, 8> kSingleTests{{
    {"write", "Write", kScoreWrite, kMaskWrite},
    {"read", "Read", kScoreRead, kMaskRead},
    {"rread", "Random Read", kScoreRandomRead, kMaskRandomRead},
    {"rwrite", "Random Write", kScoreRandomWrite, kMaskRandomWrite},
    {"2k", "2K", kScore2K, kMask2K},
    {"32k", "32K", kScore32K, kMask32K},
    {"256k", "256K", kScore256K, kMask256K},
    {"variable", "Variable", kScoreVariable, kMaskVariable},
}};

constexpr std::array<TestName, 11> kAllScores{{
    {"all", "ALL", kScoreAll, kMaskAll},
    {"disk", "ReadWrite", kScoreDisk, kMaskDisk},
    {"read", "Read", kScoreRead, kMaskRead},
    {"write", "Write", kScoreWrite, kMaskWrite},
    {"rread", "Random Read", kScoreRandomRead, kMaskRandomRead},
    {"rwrite", "Random Write", kScoreRandomWrite, kMaskRandomWrite},
    {"copy", "Copy", kScoreCopy, kMaskCopy},
    {"2k", "2K", kScore2K, kMask2K},
    {"32k", "32K", kScore32K, kMask32K},
    {"256k", "256K", kScore256K, kMask256K},
    {"variable", "Variable", kScoreVariable, kMaskVariable},
}};

// The match is exact: capitals or a space around the token make it unknown.
std::optional<uint32_t> MaskOfToken(std::string_view token)
{
    for (const TestName& name : kAllScores) {
        if (name.token == token) return name.mask;
    }
    return std::nullopt;
}

}  // namespace

// The spans view constant tables that last as long as the program, so callers may keep them and
// pointers into them.
std::span<const TestName> SingleTests() { return kSingleTests; }

std::span<const TestName> AllScores() { return kAllScores; }

const TestName* SingleTestOf(ScoreId score)
{
    for (const TestName& name : kSingleTests) {
        if (name.score == score) return &name;
    }
    return nullptr;
}

// For "read,2k" the comma is at 4, giving "read"; the search resumes at 5, finds no further comma
// and takes "2k" as the last item.
std::optional<uint32_t> ParseTestList(std::string_view list)
{
    uint32_t mask = 0;
    size_t start = 0;
    while (true) {
        size_t comma = list.find(',', start);
        std::string_view item = list.substr(start, comma == std::string_view::npos
                                                       ? std::string_view::npos
                                                       : comma - start);
        std::optional<uint32_t> bits = MaskOfToken(item);
        if (!bits) return std::nullopt;
        // Masks are joined by OR, so repeated tokens or a group listed with its own members do no
        // harm, and the order given is lost.
        mask |= *bits;
        if (comma == std::string_view::npos) return mask;
        // After a trailing comma `start` equals the list's length, which substr still accepts; the
        // empty item then matches no token and the list is refused.
        start = comma + 1;
    }
}

}  // namespace velmora
