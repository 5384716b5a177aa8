// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The one table of the tests: what each score button is, what its press
// starts, how the run makes it, what the runner calls it and in which unit a
// screen reader gives its figure. The run, the window and the runner derive
// everything they know about the tests from the rows below.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/drive_tests.h"

namespace velmora {

// The score buttons, by control id.
enum ScoreId : int {
    kScoreRead = 1000,
    kScoreWrite = 1001,
    kScoreRandomRead = 1002,
    kScoreRandomWrite = 1003,
    kScore2K = 1004,
    kScore32K = 1005,
    kScore256K = 1006,
    kScoreVariable = 1007,
    kScoreAll = 1011,
    kScoreDisk = 1012,
    kScoreCopy = 1013,

    // The queue-depth window: ALL, then each test's Read, Write and Mix.
    kScoreDepthAll = 1100,
    kScoreSeq1mQ8T1Read = 1101,
    kScoreSeq1mQ8T1Write = 1102,
    kScoreSeq1mQ8T1Mix = 1103,
    kScoreSeq1mQ1T1Read = 1104,
    kScoreSeq1mQ1T1Write = 1105,
    kScoreSeq1mQ1T1Mix = 1106,
    kScoreRnd4kQ32T1Read = 1107,
    kScoreRnd4kQ32T1Write = 1108,
    kScoreRnd4kQ32T1Mix = 1109,
    kScoreRnd4kQ1T1Read = 1110,
    kScoreRnd4kQ1T1Write = 1111,
    kScoreRnd4kQ1T1Mix = 1112,
    kScoreRnd4kQ32T16Read = 1113,
    kScoreRnd4kQ32T16Write = 1114,
    kScoreRnd4kQ32T16Mix = 1115,
    kScoreSeq128kQ32T1Read = 1116,
    kScoreSeq128kQ32T1Write = 1117,
    kScoreSeq128kQ32T1Mix = 1118,
};

// The selection mask bits of the single tests.
enum : uint32_t {
    kMaskRead = 0x01,
    kMaskWrite = 0x02,
    kMaskRandomRead = 0x04,
    kMaskRandomWrite = 0x08,
    kMask2K = 0x10,
    kMask32K = 0x20,
    kMask256K = 0x40,
    kMaskVariable = 0x80,
};

// The groups a single test belongs to (one) and a composite averages (any).
enum : uint32_t {
    kGroupDisk = 0x1,
    kGroupCopy = 0x2,
    // The queue-depth tests: the default four's Read and Write (ALL of the
    // depth window averages them), the two the runner adds on request, and
    // every test's mixed direction.
    kGroupDepthDefault = 0x4,
    kGroupDepthExtra = 0x8,
    kGroupDepthMix = 0x10,
};

enum class TestKind { Composite, Drive, Copy, Depth };

// What a screen reader says after a button's figure. DepthFigure: the unit the
// depth window's radio group shows (MB/s, IOPS, µs).
enum class ScoreUnit { None, KbPerSec, CopyFigure, DepthFigure };

enum class DepthPattern { Sequential, Random };
enum class DepthDirection { Read, Write, Mix };

// A queue-depth test and direction: blockBytes per transfer, queueDepth
// transfers in flight per thread, `threads` threads. Mix reads a share of its
// transfers (the run's mixReadPercent) and writes the rest.
struct DepthSpec {
    uint32_t blockBytes = 0;
    DepthPattern pattern = DepthPattern::Sequential;
    DepthDirection direction = DepthDirection::Read;
    uint32_t queueDepth = 0;
    uint32_t threads = 0;
    bool byDefault = false;       // one of the default four tests
    std::string_view test;        // the test without its direction: "SEQ1M Q8T1"
    std::string_view testToken;   // the runner's --depth-tests name: "seq1m-q8t1"
};

using DriveTestFunction = DriveTestResult (*)(BenchWorkspace&, uint32_t sizeMb);

struct TestRow {
    ScoreId score;
    std::string_view name;     // the window's member: "m_btn" + name
    std::string_view caption;  // the button's band: "Random Read"
    std::string_view token;    // the runner's --tests name and JSON key: "rread"
    TestKind kind;
    uint32_t groups;           // kGroup* bits
    uint32_t maskBit;          // single tests; a composite's mask is its members'
    int runOrder;              // single tests: their place in a run
    ScoreUnit unit;
    DriveTestFunction drive = nullptr;  // Drive: the test
    uint32_t copyFileBytes = 0;         // Copy: the file size, 0 for the copy-size list's
    bool readsWorkFile = false;         // Drive, Depth: the page cache is looked at after the test
    DepthSpec depth{};                  // Depth: the test
};

using TestTable = std::span<const TestRow>;

// Button order: ALL, then each group's composite followed by its members.
inline constexpr TestRow kClassicTests[] = {
    {kScoreAll, "All", "ALL", "all", TestKind::Composite, kGroupDisk | kGroupCopy, 0, 0,
     ScoreUnit::None},
    {kScoreDisk, "Disk", "ReadWrite", "disk", TestKind::Composite, kGroupDisk, 0, 0,
     ScoreUnit::KbPerSec},
    {kScoreRead, "Read", "Read", "read", TestKind::Drive, kGroupDisk, kMaskRead, 1,
     ScoreUnit::KbPerSec, SeqReadTest, 0, true},
    {kScoreWrite, "Write", "Write", "write", TestKind::Drive, kGroupDisk, kMaskWrite, 0,
     ScoreUnit::KbPerSec, SeqWriteTest},
    {kScoreRandomRead, "RandomRead", "Random Read", "rread", TestKind::Drive, kGroupDisk,
     kMaskRandomRead, 2, ScoreUnit::KbPerSec, RandomReadTest, 0, true},
    {kScoreRandomWrite, "RandomWrite", "Random Write", "rwrite", TestKind::Drive, kGroupDisk,
     kMaskRandomWrite, 3, ScoreUnit::KbPerSec, RandomWriteTest},
    {kScoreCopy, "Copy", "Copy", "copy", TestKind::Composite, kGroupCopy, 0, 0,
     ScoreUnit::CopyFigure},
    {kScore2K, "2K", "2K", "2k", TestKind::Copy, kGroupCopy, kMask2K, 4, ScoreUnit::CopyFigure,
     nullptr, 2048},
    {kScore32K, "32K", "32K", "32k", TestKind::Copy, kGroupCopy, kMask32K, 5,
     ScoreUnit::CopyFigure, nullptr, 32768},
    {kScore256K, "256K", "256K", "256k", TestKind::Copy, kGroupCopy, kMask256K, 6,
     ScoreUnit::CopyFigure, nullptr, 262144},
    {kScoreVariable, "Variable", "Variable", "variable", TestKind::Copy, kGroupCopy,
     kMaskVariable, 7, ScoreUnit::CopyFigure, nullptr, 0},
};

inline constexpr TestTable classicTests() { return kClassicTests; }

inline constexpr uint32_t kKiB = 1024;
inline constexpr uint32_t kMiBBytes = 1024 * 1024;

// The queue-depth tests: ALL (the default four, Read and Write), then each
// test's Read, Write and Mix, in run order. Captions "SEQ1M Q8T1 Read", JSON
// keys "seq1m-q8t1-read".
inline constexpr TestRow kDepthTests[] = {
    {kScoreDepthAll, "DepthAll", "ALL", "all", TestKind::Composite, kGroupDepthDefault, 0, 0,
     ScoreUnit::None},
#define VELMORA_DEPTH_TEST(Id, Name, Caption, Token, Bytes, Pattern, Q, T, Default, Group, Bit)  \
    {kScore##Id##Read, Name "Read", Caption " Read", Token "-read", TestKind::Depth, Group,        \
     1u << (Bit), (Bit), ScoreUnit::DepthFigure, nullptr, 0, true,                                  \
     {Bytes, DepthPattern::Pattern, DepthDirection::Read, Q, T, Default, Caption, Token}},          \
    {kScore##Id##Write, Name "Write", Caption " Write", Token "-write", TestKind::Depth, Group,    \
     1u << ((Bit) + 1), (Bit) + 1, ScoreUnit::DepthFigure, nullptr, 0, false,                       \
     {Bytes, DepthPattern::Pattern, DepthDirection::Write, Q, T, Default, Caption, Token}},         \
    {kScore##Id##Mix, Name "Mix", Caption " Mix", Token "-mix", TestKind::Depth, kGroupDepthMix,  \
     1u << ((Bit) + 2), (Bit) + 2, ScoreUnit::DepthFigure, nullptr, 0, true,                        \
     {Bytes, DepthPattern::Pattern, DepthDirection::Mix, Q, T, Default, Caption, Token}}
    VELMORA_DEPTH_TEST(Seq1mQ8T1, "Seq1mQ8T1", "SEQ1M Q8T1", "seq1m-q8t1", kMiBBytes, Sequential,
                       8, 1, true, kGroupDepthDefault, 0),
    VELMORA_DEPTH_TEST(Seq1mQ1T1, "Seq1mQ1T1", "SEQ1M Q1T1", "seq1m-q1t1", kMiBBytes, Sequential,
                       1, 1, true, kGroupDepthDefault, 3),
    VELMORA_DEPTH_TEST(Rnd4kQ32T1, "Rnd4kQ32T1", "RND4K Q32T1", "rnd4k-q32t1", 4 * kKiB, Random,
                       32, 1, true, kGroupDepthDefault, 6),
    VELMORA_DEPTH_TEST(Rnd4kQ1T1, "Rnd4kQ1T1", "RND4K Q1T1", "rnd4k-q1t1", 4 * kKiB, Random, 1,
                       1, true, kGroupDepthDefault, 9),
    VELMORA_DEPTH_TEST(Rnd4kQ32T16, "Rnd4kQ32T16", "RND4K Q32T16", "rnd4k-q32t16", 4 * kKiB,
                       Random, 32, 16, false, kGroupDepthExtra, 12),
    VELMORA_DEPTH_TEST(Seq128kQ32T1, "Seq128kQ32T1", "SEQ128K Q32T1", "seq128k-q32t1",
                       128 * kKiB, Sequential, 32, 1, false, kGroupDepthExtra, 15),
#undef VELMORA_DEPTH_TEST
};

inline constexpr TestTable depthTests() { return kDepthTests; }

constexpr bool isComposite(const TestRow& row) { return row.kind == TestKind::Composite; }

// Whether `member` is one of the single tests `composite` averages.
constexpr bool isMemberOf(const TestRow& member, const TestRow& composite)
{
    return !isComposite(member) && (member.groups & composite.groups) != 0;
}

// The selection mask a press of the row's button starts.
constexpr uint32_t maskOf(const TestRow& row, TestTable tests)
{
    if (!isComposite(row)) return row.maskBit;
    uint32_t mask = 0;
    for (const TestRow& member : tests) {
        if (isMemberOf(member, row)) mask |= member.maskBit;
    }
    return mask;
}

// The single tests of the given groups, as one mask.
constexpr uint32_t groupMask(TestTable tests, uint32_t groups)
{
    uint32_t mask = 0;
    for (const TestRow& row : tests) {
        if (!isComposite(row) && (row.groups & groups)) mask |= row.maskBit;
    }
    return mask;
}

inline constexpr uint32_t kMaskDisk = groupMask(kClassicTests, kGroupDisk);
inline constexpr uint32_t kMaskCopy = groupMask(kClassicTests, kGroupCopy);
inline constexpr uint32_t kMaskAll = groupMask(kClassicTests, kGroupDisk | kGroupCopy);
// The depth tests' masks: the default four's Read and Write, every Read and
// Write, every Mix.
inline constexpr uint32_t kMaskDepthDefault = groupMask(kDepthTests, kGroupDepthDefault);
inline constexpr uint32_t kMaskDepthReadWrite =
    groupMask(kDepthTests, kGroupDepthDefault | kGroupDepthExtra);
inline constexpr uint32_t kMaskDepthMix = groupMask(kDepthTests, kGroupDepthMix);

// The row of a score button or a runner token; nullptr when there is none.
const TestRow* rowOf(TestTable tests, ScoreId score);
const TestRow* rowOfToken(TestTable tests, std::string_view token);

// The single tests, in the order a run makes them.
std::vector<const TestRow*> singleTestsInRunOrder(TestTable tests);

// "Read", "Write", "Mix".
const char* depthDirectionText(DepthDirection direction);

}  // namespace velmora
