// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/json/json_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/platform/base64.h"
#include "json_reader.h"

namespace velmora {
namespace {

using test::parseJson;

// U+FFFD in UTF-8: what stands for bytes that are not UTF-8.
#define FFFD "\xef\xbf\xbd"

// One input and the exact JSON text expected for it, surrounding quotes included.
struct EscapeCase {
    std::string text;
    std::string quoted;
};

TEST(JsonText, EscapesWhatJsonForbidsAndKeepsValidUtf8)
{
    // The number of U+FFFD marks is part of the contract: a sequence cut short, such as E2 82,
    // gives one, while bytes that can't begin or continue a valid sequence give one each, so C0 AF
    // gives two and ED A0 80 three. The literal after \xff is split because a hex escape would
    // otherwise take the following b as another digit.
    const EscapeCase cases[] = {
        {"/tmp/plain", "\"/tmp/plain\""},
        {"a \"b\" \\c", "\"a \\\"b\\\" \\\\c\""},
        {"\n\t\r\b\f", "\"\\n\\t\\r\\b\\f\""},
        {std::string("a\0b", 3), "\"a\\u0000b\""},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\\u007f\""},
        {"caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80",
         "\"caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80\""},
        {"a\xff"
         "b",
         "\"a" FFFD "b\""},
        {"a\xc3", "\"a" FFFD "\""},                           // cut sequence at the end
        {"\xe2\x82", "\"" FFFD "\""},                         // cut three-byte sequence
        {"\xc3(", "\"" FFFD "(\""},                           // bad continuation
        {"\xc0\xaf", "\"" FFFD FFFD "\""},                    // overlong '/'
        {"\xed\xa0\x80", "\"" FFFD FFFD FFFD "\""},           // surrogate
        {"\xf4\x90\x80\x80", "\"" FFFD FFFD FFFD FFFD "\""},  // past U+10FFFF
        {"\x80", "\"" FFFD "\""},                             // lone continuation
    };
    for (const EscapeCase& c : cases) {
        const std::string quoted = jsonText(Json(c.text));
        EXPECT_EQ(quoted, c.quoted) << ::testing::PrintToString(c.text);
        // The exact match fixes the spelling; reading it back with the strict parser shows
        // separately that the spelling is valid JSON.
        std::string error;
        EXPECT_TRUE(parseJson(quoted, &error)) << quoted << ": " << error;
    }
}

// A path that is not UTF-8 cannot be held whole by a JSON text: its bytes
// come beside it in base64.
TEST(JsonText, SetPathAddsTheBytesOfAPathThatIsNotUtf8)
{
    // The base64 covers the whole path, not just the bad byte: the five bytes 2F 63 61 66 E9
    // become L2NhZuk=. Valid UTF-8, the empty path included, gets no driveBytes member.
    const struct {
        std::string path;
        std::string json;
    } cases[] = {
        {"/media/caf\xc3\xa9", "{\"drive\":\"/media/caf\xc3\xa9\"}"},
        {"", "{\"drive\":\"\"}"},
        {"/caf\xe9", "{\"drive\":\"/caf" FFFD "\",\"driveBytes\":\"L2NhZuk=\"}"},
        {"\xff", "{\"drive\":\"" FFFD "\",\"driveBytes\":\"/w==\"}"},
        {"/a\xe9"
         "b",
         "{\"drive\":\"/a" FFFD "b\",\"driveBytes\":\"L2HpYg==\"}"},
    };
    for (const auto& c : cases) {
        // A fresh object for each case, so a driveBytes member from one path can't show up in the
        // next.
        Json json = Json::object();
        setPath(json, "drive", c.path);
        EXPECT_EQ(jsonText(json), c.json) << ::testing::PrintToString(c.path);
    }
}

TEST(JsonText, ValidTextComesBackUnchanged)
{
    // The length is given because the text holds a NUL: without it the string would end after 21
    // of its 25 bytes.
    const std::string text = std::string("/tmp/x y\n\"q\"\\\x01\x7f caf\xc3\xa9\0end", 25);
    auto value = parseJson(jsonText(Json(text)));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->get<std::string>(), text);
}

// Members in the order set, empty containers as such, no blanks.
TEST(JsonText, KeepsMemberOrderInNestedContainers)
{
    Json json;
    // b is set before a, so output sorted by name would fail.
    json["b"] = -1;
    // The largest uint64_t must keep every digit; passing through a double or a signed integer
    // would change it.
    json["a"] =
        Json::array({std::numeric_limits<uint64_t>::max(), "x", Json::object(), Json::array()});
    json["c"] = false;
    json["d\n"] = true;
    EXPECT_EQ(jsonText(json),
              "{\"b\":-1,\"a\":[18446744073709551615,\"x\",{},[]],\"c\":false,\"d\\n\":true}");
    EXPECT_TRUE(parseJson(jsonText(json)));
}

TEST(JsonReal, RoundsToThreeDecimalsAndGivesNullWhenNotFinite)
{
    // Rounding comes before the sign is settled: -0.0001 rounds to zero and loses its minus. Whole
    // values keep one decimal, and 1e12 is written without an exponent.
    const struct {
        double value;
        std::string text;
    } cases[] = {
        {1234.5678, "1234.568"},
        {12.5, "12.5"},
        {2.0, "2.0"},
        {0.1 + 0.2, "0.3"},
        {-0.0001, "0.0"},  // no "-0.0"
        {-3.14159, "-3.142"},
        {1e12 + 0.12345, "1000000000000.123"},
        {std::nan(""), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(jsonText(jsonReal(c.value)), c.text) << c.value;
}

// Each byte string and its text, both ways; a text base64() does not write
// gives no bytes.
TEST(Base64, EncodesWithPaddingAndDecodesWhatItWrites)
{
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {std::string("\xff\xfe\x00\x01"
                              "b",
                              5),
                  "//4AAWI="}};
    for (const auto& c : cases) {
        EXPECT_EQ(base64(c.bytes), c.text) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(fromBase64(c.text), c.bytes) << c.text;
    }
    // Padding must be complete and last, and unused bits must be zero: Zg== decodes to f, but Zh==
    // sets a bit that belongs to no byte. Refusal is nullopt, distinct from the empty string that
    // empty text gives.
    for (const char* text :
         {"Zg", "Zg=", "Z===", "Zg=a", "Zm8=Zm8=", "Zh==", "Zm9=", "Zm9v\n", "Z!9v", "Zm-v"})
        EXPECT_EQ(fromBase64(text), std::nullopt) << text;
}

}  // namespace
}  // namespace velmora
