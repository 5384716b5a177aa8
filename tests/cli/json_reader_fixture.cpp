// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "json_reader.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace velmora::test {

namespace {

class Reader {
public:
    explicit Reader(const std::string& text) : m_text(text) {}

    JsonValue Document()
    {
        JsonValue value = Value();
        SkipBlanks();
        if (m_pos != m_text.size()) Fail("text after the value");
        return value;
    }

private:
    [[noreturn]] void Fail(const std::string& what)
    {
        throw std::runtime_error(what + " at offset " + std::to_string(m_pos));
    }

    void SkipBlanks()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' ||
                                         m_text[m_pos] == '\n' || m_text[m_pos] == '\r'))
            ++m_pos;
    }

    char Peek()
    {
        if (m_pos >= m_text.size()) Fail("unexpected end");
        return m_text[m_pos];
    }

    void Expect(const std::string& word)
    {
        if (m_text.compare(m_pos, word.size(), word) != 0) Fail("expected " + word);
        m_pos += word.size();
    }

    JsonValue Value()
    {
        SkipBlanks();
        const char c = Peek();
        if (c == '{') return JsonValue{ObjectValue()};
        if (c == '[') return JsonValue{ArrayValue()};
        if (c == '"') return JsonValue{StringValue()};
        if (c == 't') return Expect("true"), JsonValue{true};
        if (c == 'f') return Expect("false"), JsonValue{false};
        if (c == 'n') return Expect("null"), JsonValue{nullptr};
        return JsonValue{NumberValue()};
    }

    std::shared_ptr<JsonObject> ObjectValue()
    {
        auto object = std::make_shared<JsonObject>();
        ++m_pos;
        SkipBlanks();
        if (Peek() == '}') return ++m_pos, object;
        while (true) {
            SkipBlanks();
            if (Peek() != '"') Fail("expected a key");
            std::string key = StringValue();
            SkipBlanks();
            Expect(":");
            if (!object->emplace(key, Value()).second) Fail("duplicate key " + key);
            SkipBlanks();
            if (Peek() == '}') return ++m_pos, object;
            Expect(",");
        }
    }

    std::shared_ptr<JsonArray> ArrayValue()
    {
        auto array = std::make_shared<JsonArray>();
        ++m_pos;
        SkipBlanks();
        if (Peek() == ']') return ++m_pos, array;
        while (true) {
            array->push_back(Value());
            SkipBlanks();
            if (Peek() == ']') return ++m_pos, array;
            Expect(",");
        }
    }

    double NumberValue()
    {
        const size_t start = m_pos;
        if (Peek() == '-') ++m_pos;
        if (Peek() == '0') {
            ++m_pos;
        } else if (Peek() >= '1' && Peek() <= '9') {
            while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])))
                ++m_pos;
        } else {
            Fail("expected a value");
        }
        // The runner writes integers, and the depth figures with a fraction
        // ("12.345"); never an exponent.
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            ++m_pos;
            const size_t digits = m_pos;
            while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])))
                ++m_pos;
            if (m_pos == digits) Fail("a fraction without digits");
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E'))
            Fail("the runner writes no exponents");
        return std::strtod(m_text.substr(start, m_pos - start).c_str(), nullptr);
    }

    unsigned Hex4()
    {
        if (m_pos + 4 > m_text.size()) Fail("short \\u escape");
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_pos++];
            value <<= 4;
            if (c >= '0' && c <= '9') value |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') value |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') value |= unsigned(c - 'A' + 10);
            else Fail("bad \\u escape");
        }
        return value;
    }

    static void AppendUtf8(std::string& out, unsigned cp)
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

    unsigned EscapedCodePoint()
    {
        unsigned cp = Hex4();
        if (cp >= 0xDC00 && cp <= 0xDFFF) Fail("lone low surrogate");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            Expect("\\u");
            const unsigned low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF) Fail("bad surrogate pair");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        return cp;
    }

    void Escape(std::string& out)
    {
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
        case 'u': AppendUtf8(out, EscapedCodePoint()); return;
        default: Fail("bad escape");
        }
    }

    // One raw UTF-8 sequence, checked strictly.
    void RawCharacter(std::string& out)
    {
        const auto lead = static_cast<unsigned char>(m_text[m_pos]);
        size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                       : (lead & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || m_pos + length > m_text.size()) Fail("invalid UTF-8");
        unsigned cp = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(m_text[m_pos + k]);
            if ((next & 0xC0) != 0x80) Fail("invalid UTF-8");
            cp = (cp << 6) | (next & 0x3F);
        }
        static const unsigned kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            Fail("invalid UTF-8");
        out.append(m_text, m_pos, length);
        m_pos += length;
    }

    std::string StringValue()
    {
        ++m_pos;
        std::string out;
        while (true) {
            const char c = Peek();
            if (c == '"') return ++m_pos, out;
            if (static_cast<unsigned char>(c) < 0x20) Fail("raw control character in a string");
            if (c == '\\') {
                ++m_pos;
                Peek();
                Escape(out);
            } else {
                RawCharacter(out);
            }
        }
    }

    const std::string& m_text;
    size_t m_pos = 0;
};

}  // namespace

std::optional<JsonValue> ParseJson(const std::string& text, std::string* error)
{
    try {
        return Reader(text).Document();
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace velmora::test
