// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// How fast the capacity check's sectors are made and classed on one core,
// next to the least any check must do with the same bytes: read each once
// (a reference pass that ORs every word together) and write each once
// (memset). Google Benchmark, one thread; bench/checker prints the figures
// and the ratios.
//
// The spans are 64 MiB, walked 1 MiB (one transfer) at a time, so the bytes
// come from memory as a read-back's do, not from the CPU's caches.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/depth/seeded_random.h"
#include "engine/verify/sector_checker.h"
#include "engine/verify/sector_pattern.h"

namespace {

constexpr size_t kMiB = size_t{1} << 20;
constexpr size_t kSpanBytes = 64 * kMiB;
constexpr uint64_t kSeed = 0x5EEDF00D;

std::vector<unsigned char> writtenSpan()
{
    std::vector<unsigned char> span(kSpanBytes);
    velmora::SectorPattern(kSeed).fill(span.data(), span.size(), 0);
    return span;
}

template <typename PerMiB>
void overSpan(benchmark::State& state, std::vector<unsigned char>& span, PerMiB&& perMiB)
{
    size_t at = 0;
    for (auto _ : state) {
        perMiB(span.data() + at, at);
        at = (at + kMiB) % kSpanBytes;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMiB));
}

// The read-back's work on an intact MiB: every sector classed ok.
void checkIntact(benchmark::State& state)
{
    std::vector<unsigned char> span = writtenSpan();
    const velmora::SectorPattern pattern(kSeed);
    velmora::SectorTally tally;
    overSpan(state, span, [&](const unsigned char* data, size_t at) {
        velmora::SectorChecker(pattern).check(data, kMiB, at, tally);
    });
    if (tally.counts().bad() != 0) state.SkipWithError("a sector was not ok");
}

// A MiB of a drive that wraps: every sector another place's, classed one by one.
void checkOverwritten(benchmark::State& state)
{
    std::vector<unsigned char> span = writtenSpan();
    const velmora::SectorPattern pattern(kSeed);
    velmora::SectorTally tally;
    overSpan(state, span, [&](const unsigned char* data, size_t at) {
        velmora::SectorChecker(pattern).check(data, kMiB, at + kSpanBytes, tally);
    });
    benchmark::DoNotOptimize(tally.counts());
}

// A MiB of what no run wrote (random bytes): every sector classed corrupted.
void checkCorrupted(benchmark::State& state)
{
    std::vector<unsigned char> span(kSpanBytes);
    velmora::fillRandom(span.data(), span.size(), kSeed);
    const velmora::SectorPattern pattern(kSeed);
    velmora::SectorTally tally;
    overSpan(state, span, [&](const unsigned char* data, size_t at) {
        velmora::SectorChecker(pattern).check(data, kMiB, at, tally);
    });
    benchmark::DoNotOptimize(tally.counts());
}

void readReference(benchmark::State& state)
{
    std::vector<unsigned char> span = writtenSpan();
    overSpan(state, span, [](const unsigned char* data, size_t) {
        uint64_t all = 0;
        for (size_t i = 0; i < kMiB; i += 8) {
            uint64_t word = 0;
            std::memcpy(&word, data + i, 8);
            all |= word;
        }
        benchmark::DoNotOptimize(all);
    });
}

// The write's work: a MiB of sectors made.
void fill(benchmark::State& state)
{
    std::vector<unsigned char> span(kSpanBytes);
    const velmora::SectorPattern pattern(kSeed);
    overSpan(state, span, [&](unsigned char* data, size_t at) {
        pattern.fill(data, kMiB, at);
        benchmark::ClobberMemory();
    });
}

void writeReference(benchmark::State& state)
{
    std::vector<unsigned char> span(kSpanBytes);
    overSpan(state, span, [](unsigned char* data, size_t at) {
        std::memset(data, static_cast<int>(at >> 20), kMiB);
        benchmark::ClobberMemory();
    });
}

BENCHMARK(checkIntact)->Name("check/intact");
BENCHMARK(checkOverwritten)->Name("check/overwritten");
BENCHMARK(checkCorrupted)->Name("check/corrupted");
BENCHMARK(readReference)->Name("reference/read");
BENCHMARK(fill)->Name("fill");
BENCHMARK(writeReference)->Name("reference/write");

}  // namespace

BENCHMARK_MAIN();
