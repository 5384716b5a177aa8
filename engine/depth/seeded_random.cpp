// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/depth/seeded_random.h"

#include <cstring>
#include <random>

namespace velmora {

// Turns a seed into a repeatable run of bytes by copying successive 64-bit words of one
// SeededRandom stream, and draws new seeds from the system's randomness.
void fillRandom(unsigned char* bytes, size_t countBytes, uint64_t seed)
{
    SeededRandom random(seed);
    size_t i = 0;
    for (; i + 8 <= countBytes; i += 8) {
        const uint64_t word = random.next();
        std::memcpy(bytes + i, &word, 8);
    }
    // 13 bytes take one whole word and the first 5 bytes of a second.
    if (i < countBytes) {
        const uint64_t word = random.next();
        std::memcpy(bytes + i, &word, countBytes - i);
    }
}

uint64_t freshSeed()
{
    std::random_device device;
    return (uint64_t{device()} << 32) | device();
}

}  // namespace velmora
