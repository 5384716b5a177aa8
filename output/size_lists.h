// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The entries of the test-size and copy-size lists, shared by the window and
// the headless runner.

#include <cstdint>

namespace velmora {

// One list entry: its text and its item value.
struct SizeChoice {
    const char* text;
    uint32_t value;
};

// Work file size of the drive tests; value in MB of 1,048,576 bytes.
inline constexpr SizeChoice kTestSizes[] = {
    {"1MB", 1},     {"2MB", 2},       {"4MB", 4},       {"8MB", 8},     {"10MB", 10},
    {"20MB", 20},   {"40MB", 40},     {"50MB", 50},     {"100MB", 100}, {"200MB", 200},
    {"500MB", 500}, {"1000MB", 1000}, {"2000MB", 2000},
};
inline constexpr int kDefaultTestSizeIndex = 8;

// File size of the VARIABLE copy test; value in bytes.
inline constexpr SizeChoice kCopySizes[] = {
    {"1MB", 0x100000},   {"4MB", 0x400000},   {"10MB", 0xA00000},
    {"20MB", 0x1400000}, {"40MB", 0x2800000},
};
inline constexpr int kDefaultCopySizeIndex = 0;

}  // namespace velmora
