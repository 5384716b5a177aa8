// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The rows of the classic tests: the eleven score buttons of the main window,
// the runner's --tests names and the run's order.

#include <cstdint>

#include "engine/classic/drive_tests.h"
#include "engine/run/test_table.h"

namespace velmora {

inline constexpr ScoreId kScoreRead{1000};
inline constexpr ScoreId kScoreWrite{1001};
inline constexpr ScoreId kScoreRandomRead{1002};
inline constexpr ScoreId kScoreRandomWrite{1003};
inline constexpr ScoreId kScore2K{1004};
inline constexpr ScoreId kScore32K{1005};
inline constexpr ScoreId kScore256K{1006};
inline constexpr ScoreId kScoreVariable{1007};
inline constexpr ScoreId kScoreAll{1011};
inline constexpr ScoreId kScoreDisk{1012};
inline constexpr ScoreId kScoreCopy{1013};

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

// Button order: ALL, then each group's composite followed by its members.
inline constexpr TestRow kClassicTests[] = {
    {kScoreAll, "All", "ALL", "all", TestKind::Composite, kGroupDisk | kGroupCopy, 0, 0,
     ScoreUnit::None},
    {kScoreDisk, "Disk", "ReadWrite", "disk", TestKind::Composite, kGroupDisk, 0, 0,
     ScoreUnit::KbPerSec},
    {kScoreRead, "Read", "Read", "read", TestKind::Drive, kGroupDisk, kMaskRead, 1,
     ScoreUnit::KbPerSec, seqReadTest, 0, true},
    {kScoreWrite, "Write", "Write", "write", TestKind::Drive, kGroupDisk, kMaskWrite, 0,
     ScoreUnit::KbPerSec, seqWriteTest},
    {kScoreRandomRead, "RandomRead", "Random Read", "rread", TestKind::Drive, kGroupDisk,
     kMaskRandomRead, 2, ScoreUnit::KbPerSec, randomReadTest, 0, true},
    {kScoreRandomWrite, "RandomWrite", "Random Write", "rwrite", TestKind::Drive, kGroupDisk,
     kMaskRandomWrite, 3, ScoreUnit::KbPerSec, randomWriteTest},
    {kScoreCopy, "Copy", "Copy", "copy", TestKind::Composite, kGroupCopy, 0, 0,
     ScoreUnit::CopyFigure},
    {kScore2K, "2K", "2K", "2k", TestKind::Copy, kGroupCopy, kMask2K, 4, ScoreUnit::CopyFigure,
     nullptr, 2048},
    {kScore32K, "32K", "32K", "32k", TestKind::Copy, kGroupCopy, kMask32K, 5, ScoreUnit::CopyFigure,
     nullptr, 32768},
    {kScore256K, "256K", "256K", "256k", TestKind::Copy, kGroupCopy, kMask256K, 6,
     ScoreUnit::CopyFigure, nullptr, 262144},
    {kScoreVariable, "Variable", "Variable", "variable", TestKind::Copy, kGroupCopy, kMaskVariable,
     7, ScoreUnit::CopyFigure, nullptr, 0},
};

inline constexpr TestTable classicTests()
{
    return kClassicTests;
}

inline constexpr uint32_t kMaskDisk = groupMask(kClassicTests, kGroupDisk);
inline constexpr uint32_t kMaskCopy = groupMask(kClassicTests, kGroupCopy);
inline constexpr uint32_t kMaskAll = groupMask(kClassicTests, kGroupDisk | kGroupCopy);

}  // namespace velmora
