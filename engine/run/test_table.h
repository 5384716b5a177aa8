// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The shape of a test table: what each score button is, what its press
// starts, how the run makes it, what the runner calls it and in which unit a
// screen reader gives its figure. Each kind of run has its own rows
// (engine/classic/classic_tests.h, engine/depth/depth_tests.h); the run, the
// window and the runner derive everything they know about the tests from
// them.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/platform/byte_units.h"

namespace velmora {

class BenchWorkspace;
struct DriveTestResult;

// A score button, by control id; each kind's rows name theirs.
enum ScoreId : int {};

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
    bool byDefault = false;      // one of the default four tests
    std::string_view test;       // the test without its direction: "SEQ1M Q8T1"
    std::string_view testToken;  // the runner's --depth-tests name: "seq1m-q8t1"
};

// A classic drive test; the table holds only its address.
using DriveTestFunction = DriveTestResult (*)(BenchWorkspace&, uint32_t sizeMb);

struct TestRow {
    ScoreId score;
    std::string_view name;     // the window's member: "m_btn" + name
    std::string_view caption;  // the button's band: "Random Read"
    std::string_view token;    // the runner's --tests name and JSON key: "rread"
    TestKind kind;
    uint32_t groups;   // kGroup* bits
    uint32_t maskBit;  // single tests; a composite's mask is its members'
    int runOrder;      // single tests: their place in a run
    ScoreUnit unit;
    DriveTestFunction drive = nullptr;  // Drive: the test
    uint32_t copyFileBytes = 0;         // Copy: the file size, 0 for the copy-size list's
    bool readsWorkFile = false;         // Drive, Depth: the page cache is looked at after the test
    DepthSpec depth{};                  // Depth: the test
};

using TestTable = std::span<const TestRow>;

constexpr bool isComposite(const TestRow& row)
{
    return row.kind == TestKind::Composite;
}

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

// The row of a score button or a runner token; nullptr when there is none.
const TestRow* rowOf(TestTable tests, ScoreId score);
const TestRow* rowOfToken(TestTable tests, std::string_view token);

// The single tests, in the order a run makes them.
std::vector<const TestRow*> singleTestsInRunOrder(TestTable tests);

// "Read", "Write", "Mix".
const char* depthDirectionText(DepthDirection direction);

}  // namespace velmora
