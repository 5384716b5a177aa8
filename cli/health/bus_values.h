// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The a{sv} dictionaries a D-Bus service answers with (properties, a drive
// service's SMART figures), read through sd-bus into plain values: numbers,
// text and lists of text; other types are passed over.

#include <systemd/sd-bus.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct BusValue {
    std::optional<uint64_t> unsignedNumber;  // y, q, u, t, and b as 0 or 1
    std::optional<int64_t> signedNumber;     // n, i, x
    std::optional<double> real;              // d
    std::string text;                        // s, o
    std::vector<std::string> texts;          // as
    std::vector<uint64_t> numbers;           // aq, au, at
    std::string bytes;                       // ay, as a string of its bytes

    // Any number as unsigned, none for a negative or no number.
    std::optional<uint64_t> count() const;
    std::optional<double> number() const;
};

using BusDictionary = std::map<std::string, BusValue>;

// Reads an a{sv} at the message's position; false when the message is not one.
bool readDictionary(sd_bus_message* message, BusDictionary& dictionary);
// Reads one variant's value at the message's position.
bool readVariant(sd_bus_message* message, BusValue& value);

}  // namespace velmora
