// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The depth tests' generator: splitmix64, so a seed names every offset and
// every byte a test writes. Not the classic generator: that one must repeat
// the same bytes on every run.

#include <cstddef>
#include <cstdint>

namespace velmora {

class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : m_state(seed) {}

    uint64_t next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, bound), bound > 0 (the multiply-shift method).
    uint64_t below(uint64_t bound)
    {
        return static_cast<uint64_t>((static_cast<unsigned __int128>(next()) * bound) >> 64);
    }

private:
    uint64_t m_state;
};

// A seed of its own for each of several streams of one seed.
inline uint64_t streamSeed(uint64_t seed, uint64_t stream)
{
    return SeededRandom(seed ^ (stream * 0xD1B54A32D192ED03ull)).next();
}

// Fills bytes with fresh random data from seed.
void fillRandom(unsigned char* bytes, size_t countBytes, uint64_t seed);

// A seed of the system's randomness, for a run given none.
uint64_t freshSeed();

}  // namespace velmora
