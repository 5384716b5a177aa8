// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The sectors a capacity check writes and the class the read-back gives
// each way a sector can come back; what a span adds to the tally; and a
// drive that wraps, simulated in memory, found out with its period.

#include "engine/verify/sector_checker.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/platform/byte_units.h"
#include "engine/verify/space_map.h"

namespace velmora {
namespace {

constexpr uint64_t kSeed = 0x5EED;
constexpr uint64_t kPlace = 37 * kSectorBytes;
using Sector = std::array<unsigned char, kSectorBytes>;

Sector sectorOf(uint64_t seed, uint64_t offset)
{
    Sector sector{};
    SectorPattern(seed).fill(sector.data(), kSectorBytes, offset);
    return sector;
}

void tearWords(Sector& sector, int count)
{
    for (int i = 0; i < count; ++i) sector[8 * (10 + 7 * i) + 3] ^= 0x5A;
}

struct Row {
    const char* name;
    std::function<Sector()> found;  // what the read-back finds at kPlace
    SectorClass expected;
    uint64_t foundOffset = 0;  // overwritten: whose sector it is
};

const Row kRows[] = {
    {"as written", [] { return sectorOf(kSeed, kPlace); }, SectorClass::Ok},
    {"one bit flipped in a data word",
     [] {
         Sector s = sectorOf(kSeed, kPlace);
         s[300] ^= 0x10;
         return s;
     },
     SectorClass::Changed},
    {"one bit flipped in the offset word",
     [] {
         Sector s = sectorOf(kSeed, kPlace);
         s[2] ^= 0x01;
         return s;
     },
     SectorClass::Changed},
    {"the seed word torn",
     [] {
         Sector s = sectorOf(kSeed, kPlace);
         s[12] ^= 0xFF;
         return s;
     },
     SectorClass::Changed},
    {"two words torn",
     [] {
         Sector s = sectorOf(kSeed, kPlace);
         tearWords(s, 2);
         return s;
     },
     SectorClass::Changed},
    {"three words torn",
     [] {
         Sector s = sectorOf(kSeed, kPlace);
         tearWords(s, 3);
         return s;
     },
     SectorClass::Corrupted},
    {"zeros", [] { return Sector{}; }, SectorClass::Corrupted},
    {"all ones",
     [] {
         Sector s;
         s.fill(0xFF);
         return s;
     },
     SectorClass::Corrupted},
    {"this run's sector of another place", [] { return sectorOf(kSeed, kPlace + 64 * kMiB); },
     SectorClass::Overwritten, kPlace + 64 * kMiB},
    {"this run's sector of an earlier place", [] { return sectorOf(kSeed, 0); },
     SectorClass::Overwritten, 0},
    {"this run's sector of another place, three words torn",
     [] {
         Sector s = sectorOf(kSeed, kPlace + kMiB);
         tearWords(s, 3);
         return s;
     },
     SectorClass::Corrupted},
    {"an earlier run's sector of this place", [] { return sectorOf(kSeed + 1, kPlace); },
     SectorClass::Stale},
    {"an earlier run's sector of another place", [] { return sectorOf(0xABCDEF, 5 * kMiB); },
     SectorClass::Stale},
    {"an earlier run's sector, three words torn",
     [] {
         Sector s = sectorOf(kSeed + 1, kPlace);
         tearWords(s, 3);
         return s;
     },
     SectorClass::Corrupted},
};

TEST(SectorChecker, EachWayASectorComesBackHasItsClass)
{
    const SectorPattern pattern(kSeed);
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        SectorChecker checker(pattern);
        const Sector sector = row.found();
        uint64_t found = UINT64_MAX;
        EXPECT_EQ(checker.classify(sector.data(), kPlace, &found), row.expected);
        if (row.expected == SectorClass::Overwritten) {
            EXPECT_EQ(found, row.foundOffset);
        }

        SectorTally tally;
        checker.check(sector.data(), kSectorBytes, kPlace, tally);
        EXPECT_EQ(tally.counts()[row.expected], 1u);
        EXPECT_EQ(tally.counts().total(), 1u);
    }
}

// Sectors of one run differ in every word but the seed, so that no other
// sector passes for a changed one.
TEST(SectorChecker, NeighbouringSectorsShareNoWordButTheSeed)
{
    const Sector a = sectorOf(kSeed, kPlace);
    const Sector b = sectorOf(kSeed, kPlace + kSectorBytes);
    for (size_t word = 0; word < kSectorWords; ++word) {
        const bool same = std::memcmp(a.data() + 8 * word, b.data() + 8 * word, 8) == 0;
        EXPECT_EQ(same, word == 1) << "word " << word;
    }
}

// One MiB with a changed and a corrupted sector: the rest ok, the first bad
// and the last ok where they are.
TEST(SectorChecker, ASpanAddsItsClassesAndItsFirstBadSector)
{
    const SectorPattern pattern(kSeed);
    std::vector<unsigned char> span(kMiB);
    const uint64_t start = 3 * kMiB;
    pattern.fill(span.data(), span.size(), start);
    SectorChecker checker(pattern);
    SectorTally intact;
    checker.check(span.data(), span.size(), start, intact);
    EXPECT_EQ(intact.counts()[SectorClass::Ok], kMiB / kSectorBytes);
    EXPECT_FALSE(intact.firstBadBytes());

    span[5 * kSectorBytes + 100] ^= 1;
    std::memset(span.data() + 9 * kSectorBytes, 0, kSectorBytes);
    SectorTally tally;
    checker.check(span.data(), span.size(), start, tally);
    EXPECT_EQ(tally.counts()[SectorClass::Ok], kMiB / kSectorBytes - 2);
    EXPECT_EQ(tally.counts()[SectorClass::Changed], 1u);
    EXPECT_EQ(tally.counts()[SectorClass::Corrupted], 1u);
    EXPECT_EQ(tally.firstBadBytes(), start + 5 * kSectorBytes);
    EXPECT_EQ(tally.lastOkBytes(), start + kMiB - kSectorBytes);

    SectorTally both = intact;
    both.merge(tally);
    EXPECT_EQ(both.counts().total(), 2 * kMiB / kSectorBytes);
    EXPECT_EQ(both.firstBadBytes(), start + 5 * kSectorBytes);
}

// A drive of 64 sectors that takes 200: each place holds the last sector
// written to it, so 64 read back ok, the rest overwritten, and the writes
// alias every 64 sectors.
TEST(SectorChecker, ADriveThatWrapsShowsItsPeriod)
{
    constexpr uint64_t kReal = 64;
    constexpr uint64_t kWritten = 200;
    const SectorPattern pattern(kSeed);
    std::vector<Sector> device(kReal);
    for (uint64_t i = 0; i < kWritten; ++i)
        pattern.fill(device[i % kReal].data(), kSectorBytes, i * kSectorBytes);
    SectorChecker checker(pattern);
    SectorTally tally;
    for (uint64_t i = 0; i < kWritten; ++i)
        checker.check(device[i % kReal].data(), kSectorBytes, i * kSectorBytes, tally);
    EXPECT_EQ(tally.counts()[SectorClass::Ok], kReal);
    EXPECT_EQ(tally.counts()[SectorClass::Overwritten], kWritten - kReal);
    EXPECT_EQ(tally.aliasPeriodBytes(), kReal * kSectorBytes);
    EXPECT_EQ(tally.firstBadBytes(), 0u);
}

// The period is the shortest distance that at least 1 % of the overwritten
// sectors show: a few strays nearer do not decide it.
TEST(SectorTally, AFewStraysDoNotDecideTheAliasPeriod)
{
    const struct {
        uint64_t strays;
        uint64_t period;
    } rows[] = {{0, 8 * kMiB}, {50, 8 * kMiB}, {200, 3 * kMiB + 512}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.strays);
        SectorTally tally;
        for (uint64_t i = 0; i < 10000; ++i) tally.addOverwritten(i * 512, i * 512 + 8 * kMiB);
        for (uint64_t i = 0; i < row.strays; ++i)
            tally.addOverwritten(i * 512, i * 512 + 3 * kMiB + 512);
        EXPECT_EQ(tally.aliasPeriodBytes(), row.period);
    }
    EXPECT_FALSE(SectorTally().aliasPeriodBytes());
}

TEST(SpaceMap, CellsOfWholeMiBCoverTheWriteInAtMostAThousandAndTwentyFour)
{
    const struct {
        uint64_t totalBytes;
        uint64_t cellMiB;
        size_t cells;
    } rows[] = {
        {100 * kMiB, 1, 100}, {1024 * kMiB, 1, 1024}, {3000 * kMiB, 3, 1000}, {kMiB / 2, 1, 1}};
    for (const auto& row : rows) {
        const SpaceMap map(row.totalBytes);
        EXPECT_EQ(map.cellBytes(), row.cellMiB * kMiB);
        EXPECT_EQ(map.cells().size(), row.cells);
    }
    SpaceMap map(3000 * kMiB);
    SectorCounts counts;
    counts[SectorClass::Stale] = 7;
    map.add(2 * kMiB, counts);
    map.add(3 * kMiB, counts);
    map.add(3001 * kMiB, counts);  // past the end: nowhere
    EXPECT_EQ(map.cells()[0][SectorClass::Stale], 7u);
    EXPECT_EQ(map.cells()[1][SectorClass::Stale], 7u);
}

}  // namespace
}  // namespace velmora
