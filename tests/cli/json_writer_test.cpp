// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/json_writer.h"

#include <gtest/gtest.h>

#include "json_reader.h"

namespace velmora {
namespace {

using test::parseJson;

// The raw bytes and the JSON string expected for them, outer quotes included. Both are
// std::string, so a text may hold a NUL byte.
struct EscapeCase {
    std::string text;
    std::string quoted;
};

TEST(JsonQuoted, EscapesWhatJsonForbidsAndKeepsValidUtf8)
{
    const EscapeCase cases[] = {
        {"/tmp/plain", "\"/tmp/plain\""},
        {"a \"b\" \\c", "\"a \\\"b\\\" \\\\c\""},
        {"\n\t\r\b\f", "\"\\n\\t\\r\\b\\f\""},
        {std::string("a\0b", 3), "\"a\\u0000b\""},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\\u007f\""},
        {"caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80\""},
        {"a\xff" "b", "\"a\\ufffdb\""},
        {"a\xc3", "\"a\\ufffd\""},                              // cut sequence at the end
        {"\xc3(", "\"\\ufffd(\""},                               // bad continuation
        {"\xc0\xaf", "\"\\ufffd\\ufffd\""},                      // overlong '/'
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},           // surrogate
        {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // past U+10FFFF
        {"\x80", "\"\\ufffd\""},                                 // lone continuation
    };
    for (const EscapeCase& c : cases) {
        const std::string quoted = jsonQuoted(c.text);
        EXPECT_EQ(quoted, c.quoted) << ::testing::PrintToString(c.text);
        // Besides matching the expected text, the result must be accepted by a JSON parser, which
        // guards against a mistake in the table itself.
        std::string error;
        EXPECT_TRUE(parseJson(quoted, &error)) << quoted << ": " << error;
    }
}

// A path that is not UTF-8 cannot be held whole by a JSON text: its bytes
// come beside it in base64.
TEST(JsonWriter, PathMemberAddsTheBytesOfAPathThatIsNotUtf8)
{
    const struct {
        std::string path;
        std::string json;
    } cases[] = {
        {"/media/caf\xc3\xa9", "{\"drive\":\"/media/caf\xc3\xa9\"}"},
        {"", "{\"drive\":\"\"}"},
        {"/caf\xe9", "{\"drive\":\"/caf\\ufffd\",\"driveBytes\":\"L2NhZuk=\"}"},
        {"\xff", "{\"drive\":\"\\ufffd\",\"driveBytes\":\"/w==\"}"},
        {"/a\xe9" "b", "{\"drive\":\"/a\\ufffdb\",\"driveBytes\":\"L2HpYg==\"}"},
    };
    for (const auto& c : cases) {
        JsonWriter json;
        json.beginObject().pathMember("drive", c.path).endObject();
        EXPECT_EQ(json.text(), c.json) << ::testing::PrintToString(c.path);
    }
}

TEST(JsonQuoted, ValidTextComesBackUnchanged)
{
    // The length of 24 counts the NUL and the "end" after it; without it the string would stop at
    // the NUL and the test would miss that case.
    const std::string text = std::string("/tmp/x y\n\"q\"\\\x01 caf\xc3\xa9\0end", 24);
    auto value = parseJson(jsonQuoted(text));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->string(), text);
}

TEST(JsonWriter, PlacesCommasInNestedContainers)
{
    JsonWriter json;
    json.beginObject();
    json.key("a").number(-1);
    // The array of "b" stays open past this statement. The number is the largest 64-bit unsigned
    // value, which would come out as -1 if it passed through a signed type.
    json.key("b").beginArray().unsignedNumber(18446744073709551615u).string("x").beginObject().endObject();
    // The first endArray closes the empty inner array, the second closes "b".
    json.beginArray().endArray().endArray();
    json.key("c").boolean(false);
    json.key("d\n").boolean(true);
    json.endObject();
    EXPECT_EQ(json.text(),
              "{\"a\":-1,\"b\":[18446744073709551615,\"x\",{},[]],\"c\":false,\"d\\n\":true}");
    EXPECT_TRUE(parseJson(json.text()));
}

}  // namespace
}  // namespace velmora
