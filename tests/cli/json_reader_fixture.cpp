// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "json_reader.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace velmora::test {

namespace {

// Parses JSON by recursive descent and refuses whatever departs from the strict form, exponents
// included. All methods share one cursor, m_pos: each value method starts on the first character
// of its value and leaves the cursor just past the last. parseValue picks the method from that
// character, and the object and array methods call it again for what they contain. Any error is
// thrown by fail and ends the whole parse; parseJson turns it into an empty result and a message.
class Reader {
public:
    explicit Reader(const std::string& text) : m_text(text) {}

    JsonValue document()
    {
        JsonValue value = parseValue();
        skipBlanks();
        // A number stops at the first character it cannot use, so leftovers such as the "12" in
        // "012" are caught here.
        if (m_pos != m_text.size()) fail("text after the value");
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& what)
    {
        // The offset is where the cursor stands, which can be just past the offending character:
        // hex4 advances before it judges a digit.
        throw std::runtime_error(what + " at offset " + std::to_string(m_pos));
    }

    void skipBlanks()
    {
        // JSON allows just these four blanks; std::isspace would also let form feed and vertical
        // tab through.
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' ||
                                         m_text[m_pos] == '\n' || m_text[m_pos] == '\r'))
            ++m_pos;
    }

    // Reading through this check is what ends the loops over objects, arrays and strings when the
    // text stops before they are closed.
    char peek()
    {
        if (m_pos >= m_text.size()) fail("unexpected end");
        return m_text[m_pos];
    }

    void expect(const std::string& word)
    {
        // Near the end of the text compare sees a shorter piece, which is unequal, so a cut word
        // such as "tru" fails without reading past the end.
        if (m_text.compare(m_pos, word.size(), word) != 0) fail("expected " + word);
        m_pos += word.size();
    }

    JsonValue parseValue()
    {
        skipBlanks();
        const char c = peek();
        if (c == '{') return JsonValue{objectValue()};
        if (c == '[') return JsonValue{arrayValue()};
        if (c == '"') return JsonValue{stringValue()};
        // The comma operator consumes the word first and yields the value afterwards.
        if (c == 't') return expect("true"), JsonValue{true};
        if (c == 'f') return expect("false"), JsonValue{false};
        if (c == 'n') return expect("null"), JsonValue{nullptr};
        // Whatever starts no other value ends up here, so a stray letter is reported as "expected
        // a value".
        return JsonValue{numberValue()};
    }

    std::shared_ptr<JsonObject> objectValue()
    {
        auto object = std::make_shared<JsonObject>();
        ++m_pos;
        skipBlanks();
        if (peek() == '}') return ++m_pos, object;
        while (true) {
            skipBlanks();
            // Checked after each comma as well, so a trailing comma as in {"a":1,} is refused.
            if (peek() != '"') fail("expected a key");
            std::string key = stringValue();
            skipBlanks();
            expect(":");
            // The value is parsed before the insertion is tried, so a duplicate key is reported at
            // the offset after its second value.
            if (!object->emplace(key, parseValue()).second) fail("duplicate key " + key);
            skipBlanks();
            if (peek() == '}') return ++m_pos, object;
            expect(",");
        }
    }

    std::shared_ptr<JsonArray> arrayValue()
    {
        auto array = std::make_shared<JsonArray>();
        ++m_pos;
        skipBlanks();
        if (peek() == ']') return ++m_pos, array;
        while (true) {
            // After a comma a value must follow: in [1,] the closing bracket reaches numberValue
            // and fails.
            array->push_back(parseValue());
            skipBlanks();
            if (peek() == ']') return ++m_pos, array;
            expect(",");
        }
    }

    double numberValue()
    {
        const size_t start = m_pos;
        if (peek() == '-') ++m_pos;
        if (peek() == '0') {
            // A leading zero stands alone, and digits after it are left for the caller to refuse.
            ++m_pos;
        } else if (peek() >= '1' && peek() <= '9') {
            // The cast matters because passing a negative char to std::isdigit is undefined.
            while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])))
                ++m_pos;
        } else {
            fail("expected a value");
        }
        // The runner writes integers, and the depth figures with a fraction
        // ("12.345"); never an exponent.
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            ++m_pos;
            const size_t digits = m_pos;
            while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])))
                ++m_pos;
            if (m_pos == digits) fail("a fraction without digits");
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E'))
            fail("the runner writes no exponents");
        // Each number becomes a double, so integers above 2^53 may come back rounded.
        return std::strtod(m_text.substr(start, m_pos - start).c_str(), nullptr);
    }

    unsigned hex4()
    {
        if (m_pos + 4 > m_text.size()) fail("short \\u escape");
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_pos++];
            // Each digit shifts the earlier ones up by four bits: "00e9" gives 0, 0, 14 and then
            // 14 * 16 + 9 = 233.
            value <<= 4;
            if (c >= '0' && c <= '9') value |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') value |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') value |= unsigned(c - 'A' + 10);
            else fail("bad \\u escape");
        }
        return value;
    }

    // Expects a code point up to 0x10FFFF that is no surrogate. U+00E9 takes two bytes: 0xC0 | 3 =
    // 0xC3, then 0x80 | 0x29 = 0xA9.
    static void appendUtf8(std::string& out, unsigned cp)
    {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }

    unsigned escapedCodePoint()
    {
        unsigned cp = hex4();
        if (cp >= 0xDC00 && cp <= 0xDFFF) fail("lone low surrogate");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate means nothing alone, so a second escape has to follow at once.
            expect("\\u");
            const unsigned low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("bad surrogate pair");
            // Each half carries ten bits above 0x10000: D83D and DE00 give 0x10000 + 0xF400 +
            // 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        return cp;
    }

    void escape(std::string& out)
    {
        // The caller has passed the backslash and made sure that a character follows it.
        const char c = m_text[m_pos++];
        switch (c) {
        case '"': out += '"'; return;
        case '\\': out += '\\'; return;
        case '/': out += '/'; return;
        case 'b': out += '\b'; return;
        case 'f': out += '\f'; return;
        case 'n': out += '\n'; return;
        case 'r': out += '\r'; return;
        case 't': out += '\t'; return;
        case 'u': appendUtf8(out, escapedCodePoint()); return;
        default: fail("bad escape");
        }
    }

    // One raw UTF-8 sequence, checked strictly.
    void rawCharacter(std::string& out)
    {
        const auto lead = static_cast<unsigned char>(m_text[m_pos]);
        // A continuation byte or a lead of 0xF8 and above gets length 0 and is refused.
        size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                       : (lead & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || m_pos + length > m_text.size()) fail("invalid UTF-8");
        // The shift leaves the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four.
        unsigned cp = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(m_text[m_pos + k]);
            if ((next & 0xC0) != 0x80) fail("invalid UTF-8");
            cp = (cp << 6) | (next & 0x3F);
        }
        // The smallest code point that needs each length, indexed by length. It refuses overlong
        // forms: C0 AF decodes to 0x2F, below the 0x80 that two bytes require.
        static const unsigned kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            fail("invalid UTF-8");
        out.append(m_text, m_pos, length);
        m_pos += length;
    }

    std::string stringValue()
    {
        ++m_pos;
        std::string out;
        while (true) {
            const char c = peek();
            if (c == '"') return ++m_pos, out;
            if (static_cast<unsigned char>(c) < 0x20) fail("raw control character in a string");
            if (c == '\\') {
                ++m_pos;
                peek();
                escape(out);
            } else {
                rawCharacter(out);
            }
        }
    }

    // A reference, so the text must outlive the reader; parseJson uses the reader up within one
    // expression.
    const std::string& m_text;
    size_t m_pos = 0;
};

}  // namespace

std::optional<JsonValue> parseJson(const std::string& text, std::string* error)
{
    try {
        return Reader(text).document();
    } catch (const std::exception& e) {
        // Written on failure alone; after a success *error keeps its earlier content.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace velmora::test
