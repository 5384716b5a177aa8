// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The rows of the queue-depth tests: the queue-depth window's buttons (ALL,
// then each test's Read, Write and Mix), the runner's --depth-tests names.

#include <cstdint>

#include "engine/run/test_table.h"

namespace velmora {

// Builds the constant table of queue-depth tests: a composite ALL row, then Read, Write and Mix
// rows for each of six configurations. One macro expands a configuration into its three rows and
// derives their score names, captions, tokens and mask bits from a single set of arguments. The
// group constants tag the rows, and groupMask turns those tags into the masks that say what to
// run. DepthBody then takes the rows whose mask bit is set in the settings, so mask bits must stay
// unique across the table.
inline constexpr ScoreId kScoreDepthAll{1100};
// The macro pastes kScore, its Id argument and Read, Write or Mix into these names, so renaming a
// constant means renaming the Id of all three together.
inline constexpr ScoreId kScoreSeq1mQ8T1Read{1101};
inline constexpr ScoreId kScoreSeq1mQ8T1Write{1102};
inline constexpr ScoreId kScoreSeq1mQ8T1Mix{1103};
// The base bit is 3 here, so Read, Write and Mix have the mask bits 0x8, 0x10 and 0x20. Base bits
// go up in threes because each configuration takes three.
inline constexpr ScoreId kScoreSeq1mQ1T1Read{1104};
inline constexpr ScoreId kScoreSeq1mQ1T1Write{1105};
inline constexpr ScoreId kScoreSeq1mQ1T1Mix{1106};
inline constexpr ScoreId kScoreRnd4kQ32T1Read{1107};
inline constexpr ScoreId kScoreRnd4kQ32T1Write{1108};
inline constexpr ScoreId kScoreRnd4kQ32T1Mix{1109};
inline constexpr ScoreId kScoreRnd4kQ1T1Read{1110};
inline constexpr ScoreId kScoreRnd4kQ1T1Write{1111};
inline constexpr ScoreId kScoreRnd4kQ1T1Mix{1112};
// The only configuration with more than one thread: 16 threads of 32 slots keep up to 512
// transfers in flight.
inline constexpr ScoreId kScoreRnd4kQ32T16Read{1113};
inline constexpr ScoreId kScoreRnd4kQ32T16Write{1114};
inline constexpr ScoreId kScoreRnd4kQ32T16Mix{1115};
// Its base bit is 15, so it takes bits 15 to 17; a further configuration would start at 18.
inline constexpr ScoreId kScoreSeq128kQ32T1Read{1116};
inline constexpr ScoreId kScoreSeq128kQ32T1Write{1117};
inline constexpr ScoreId kScoreSeq128kQ32T1Mix{1118};

// The groups: the default four's Read and Write (ALL of the runner), the two
// the runner adds on request, every test's mixed direction, and the four a
// fast NVMe drive is judged by (the window's NVMe preset).
enum : uint32_t {
    // Groups are single bits so that a row can carry several: SEQ1M Q8T1 Read has 0x4 | 0x20 =
    // 0x24. They are not mask bits: 0x4 as a mask bit selects SEQ1M Q8T1 Mix.
    kGroupDepthDefault = 0x4,
    // Carried by the Read and Write rows of RND4K Q32T16 and SEQ128K Q32T1, which therefore stay
    // out of kMaskDepthDefault.
    kGroupDepthExtra = 0x8,
    // The macro gives this to each Mix row in place of its Group argument, so a Mix row belongs to
    // neither the default nor the NVMe group.
    kGroupDepthMix = 0x10,
    // Added beside the default or extra group, never alone, so it marks rows without changing the
    // masks built from those two.
    kGroupDepthNvme = 0x20,
};

// The queue-depth tests: ALL (the default four, Read and Write), then each
// test's Read, Write and Mix, in run order. Captions "SEQ1M Q8T1 Read", JSON
// keys "seq1m-q8t1-read".
inline constexpr TestRow kDepthTests[] = {
    {kScoreDepthAll, "DepthAll", "ALL", "all", TestKind::Composite, kGroupDepthDefault, 0, 0,
     ScoreUnit::None},
#define VELMORA_DEPTH_TEST(Id, Name, Caption, Token, Bytes, Pattern, Q, T, Default, Group, Bit) \
    {kScore##Id##Read,                                                                          \
     Name "Read",                                                                               \
     Caption " Read",                                                                           \
     Token "-read",                                                                             \
     TestKind::Depth,                                                                           \
     Group,                                                                                     \
     1u << (Bit),                                                                               \
     (Bit),                                                                                     \
     ScoreUnit::DepthFigure,                                                                    \
     nullptr,                                                                                   \
     0,                                                                                         \
     true,                                                                                      \
     {Bytes, DepthPattern::Pattern, DepthDirection::Read, Q, T, Default, Caption, Token}},      \
        {kScore##Id##Write,                                                                     \
         Name "Write",                                                                          \
         Caption " Write",                                                                      \
         Token "-write",                                                                        \
         TestKind::Depth,                                                                       \
         Group,                                                                                 \
         1u << ((Bit) + 1),                                                                     \
         (Bit) + 1,                                                                             \
         ScoreUnit::DepthFigure,                                                                \
         nullptr,                                                                               \
         0,                                                                                     \
         false,                                                                                 \
         {Bytes, DepthPattern::Pattern, DepthDirection::Write, Q, T, Default, Caption, Token}}, \
    {                                                                                           \
        kScore##Id##Mix, Name "Mix", Caption " Mix", Token "-mix", TestKind::Depth,             \
            kGroupDepthMix, 1u << ((Bit) + 2), (Bit) + 2, ScoreUnit::DepthFigure, nullptr, 0,   \
            true,                                                                               \
        {                                                                                       \
            Bytes, DepthPattern::Pattern, DepthDirection::Mix, Q, T, Default, Caption, Token    \
        }                                                                                       \
    }
    VELMORA_DEPTH_TEST(Seq1mQ8T1, "Seq1mQ8T1", "SEQ1M Q8T1", "seq1m-q8t1", kMiB, Sequential, 8, 1,
                       true, kGroupDepthDefault | kGroupDepthNvme, 0),
    VELMORA_DEPTH_TEST(Seq1mQ1T1, "Seq1mQ1T1", "SEQ1M Q1T1", "seq1m-q1t1", kMiB, Sequential, 1, 1,
                       true, kGroupDepthDefault, 3),
    VELMORA_DEPTH_TEST(Rnd4kQ32T1, "Rnd4kQ32T1", "RND4K Q32T1", "rnd4k-q32t1", 4 * kKiB, Random, 32,
                       1, true, kGroupDepthDefault, 6),
    VELMORA_DEPTH_TEST(Rnd4kQ1T1, "Rnd4kQ1T1", "RND4K Q1T1", "rnd4k-q1t1", 4 * kKiB, Random, 1, 1,
                       true, kGroupDepthDefault | kGroupDepthNvme, 9),
    VELMORA_DEPTH_TEST(Rnd4kQ32T16, "Rnd4kQ32T16", "RND4K Q32T16", "rnd4k-q32t16", 4 * kKiB, Random,
                       32, 16, false, kGroupDepthExtra | kGroupDepthNvme, 12),
    VELMORA_DEPTH_TEST(Seq128kQ32T1, "Seq128kQ32T1", "SEQ128K Q32T1", "seq128k-q32t1", 128 * kKiB,
                       Sequential, 32, 1, false, kGroupDepthExtra | kGroupDepthNvme, 15),
#undef VELMORA_DEPTH_TEST
};

// The default for DepthRunEnvironment::tests, from which DepthBody picks its rows.
inline constexpr TestTable depthTests()
{
    return kDepthTests;
}

// The depth tests' masks: the default four's Read and Write, every Read and
// Write, every Mix.
inline constexpr uint32_t kMaskDepthDefault = groupMask(kDepthTests, kGroupDepthDefault);
// Covers bits 0, 1, 3, 4 and so on up to 15 and 16, which is 0x1B6DB. The ALL row is in the
// default group too, but its mask bit is 0 and adds nothing.
inline constexpr uint32_t kMaskDepthReadWrite =
    groupMask(kDepthTests, kGroupDepthDefault | kGroupDepthExtra);
// Bits 2, 5, 8, 11, 14 and 17, which is 0x24924. It shares no bit with kMaskDepthReadWrite, and
// the two together cover bits 0 to 17.
inline constexpr uint32_t kMaskDepthMix = groupMask(kDepthTests, kGroupDepthMix);

}  // namespace velmora
