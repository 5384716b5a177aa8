// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/health/bus_values.h"

#include <cstring>

namespace velmora {

namespace {

// Turns sd-bus messages into plain values by walking them in order, entering each container,
// reading its contents and leaving it again. readDictionary goes through the entries and hands
// each value to readVariant, which picks the basic or the array reader by the type signature.
// Values of other types are passed over rather than refused, so one odd property does not cost the
// rest. A false result can leave the message part-way through, so the caller should stop reading
// it.
bool readBasic(sd_bus_message* message, char type, BusValue& value)
{
    union {
        uint8_t y;
        int b;
        int16_t n;
        uint16_t q;
        int32_t i;
        uint32_t u;
        int64_t x;
        uint64_t t;
        double d;
        const char* s;
    } basic{};
    if (sd_bus_message_read_basic(message, type, &basic) < 0) return false;
    switch (type) {
    case 'y': value.unsignedNumber = basic.y; break;
    case 'b': value.unsignedNumber = basic.b ? 1 : 0; break;
    case 'q': value.unsignedNumber = basic.q; break;
    case 'u': value.unsignedNumber = basic.u; break;
    case 't': value.unsignedNumber = basic.t; break;
    case 'n': value.signedNumber = basic.n; break;
    case 'i': value.signedNumber = basic.i; break;
    case 'x': value.signedNumber = basic.x; break;
    case 'd': value.real = basic.d; break;
    // The string belongs to the message, so it is copied while the message is still there.
    case 's':
    case 'o':
    case 'g': value.text = basic.s ? basic.s : ""; break;
    default: break;
    }
    return true;
}

bool readArray(sd_bus_message* message, const char* element, BusValue& value)
{
    // Element types outside this list, such as the {sv} of a nested dictionary, are stepped over
    // whole and leave the value empty.
    if (std::strlen(element) != 1 || !std::strchr("yqutso", element[0]))
        return sd_bus_message_skip(message, nullptr) >= 0;
    if (sd_bus_message_enter_container(message, 'a', element) < 0) return false;
    BusValue item;
    int more = 0;
    while ((more = sd_bus_message_at_end(message, false)) == 0) {
        item = {};
        if (!readBasic(message, element[0], item)) return false;
        // Bytes also arrive as unsigned numbers, so they must be picked out before the numbers
        // are.
        if (element[0] == 'y') value.bytes += static_cast<char>(*item.unsignedNumber);
        else if (item.unsignedNumber) value.numbers.push_back(*item.unsignedNumber);
        else value.texts.push_back(item.text);
    }
    // more is negative when the message could not be read, positive at the array's proper end.
    return more > 0 && sd_bus_message_exit_container(message) >= 0;
}

}  // namespace

// An i of -1 gives none, and so does a d, since reals are not converted here.
std::optional<uint64_t> BusValue::count() const
{
    if (unsignedNumber) return unsignedNumber;
    if (signedNumber && *signedNumber >= 0) return static_cast<uint64_t>(*signedNumber);
    return std::nullopt;
}

std::optional<double> BusValue::number() const
{
    if (unsignedNumber) return static_cast<double>(*unsignedNumber);
    if (signedNumber) return static_cast<double>(*signedNumber);
    return real;
}

bool readVariant(sd_bus_message* message, BusValue& value)
{
    const char* contents = nullptr;
    if (sd_bus_message_peek_type(message, nullptr, &contents) < 0 || !contents) return false;
    if (sd_bus_message_enter_container(message, 'v', contents) < 0) return false;
    bool read = false;
    if (std::strlen(contents) == 1) {
        read = readBasic(message, contents[0], value);
    } else if (contents[0] == 'a') {
        read = readArray(message, contents + 1, value);
    } else {
        read = sd_bus_message_skip(message, nullptr) >= 0;
    }
    return read && sd_bus_message_exit_container(message) >= 0;
}

bool readDictionary(sd_bus_message* message, BusDictionary& dictionary)
{
    if (sd_bus_message_enter_container(message, 'a', "{sv}") < 0) return false;
    int entered = 0;
    while ((entered = sd_bus_message_enter_container(message, 'e', "sv")) > 0) {
        const char* name = nullptr;
        BusValue value;
        if (sd_bus_message_read_basic(message, 's', &name) < 0 || !readVariant(message, value))
            return false;
        // A repeated key keeps its last value, and entries from before the call stay unless
        // overwritten.
        dictionary[name ? name : ""] = std::move(value);
        if (sd_bus_message_exit_container(message) < 0) return false;
    }
    return entered == 0 && sd_bus_message_exit_container(message) >= 0;
}

}  // namespace velmora
