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
};

enum class TestKind { Composite, Drive, Copy };

// What a screen reader says after a button's figure.
enum class ScoreUnit { None, KbPerSec, CopyFigure };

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
    bool readsWorkFile = false;         // Drive: the page cache is looked at after the test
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

// The row of a score button or a runner token; nullptr when there is none.
const TestRow* rowOf(TestTable tests, ScoreId score);
const TestRow* rowOfToken(TestTable tests, std::string_view token);

// The single tests, in the order a run makes them.
std::vector<const TestRow*> singleTestsInRunOrder(TestTable tests);

}  // namespace velmora
