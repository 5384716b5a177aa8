// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/card_chunk.h"

#include <array>
#include <cstdint>

#include "engine/platform/sha256.h"

namespace velmora {

namespace {

// Adds a run's JSON and its SHA-256 to a PNG as two text chunks before the closing IEND chunk, and
// gets the JSON out again. Writer and reader walk the picture with chunkAt, which checks one
// chunk's length, type and CRC, and step on by its data plus 12 bytes of framing. The chunks and
// texts found are views into the caller's bytes, so they last only as long as those do; the reader
// copies the JSON once its hash has matched.
constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::string_view kRunKeyword = "VELMORA run";
constexpr std::string_view kChecksumKeyword = "VELMORA run SHA-256";
// The PNG standard's ceiling for a chunk's length.
constexpr uint32_t kMaxChunkBytes = 0x7fffffff;

// The CRC-32 that PNG uses, a byte at a time; the table is built once, on the first call.
uint32_t crc32Of(std::string_view data)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Starting from all ones makes leading zero bytes count, and the last step inverts the result;
    // both belong to the CRC that PNG defines.
    uint32_t crc = 0xffffffffu;
    for (const char ch : data) crc = table[(crc ^ static_cast<uint8_t>(ch)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

// The caller makes sure that four bytes are there. The cast keeps a byte above 0x7f from being
// sign-extended over the bytes already read; 00 00 01 02 gives 258.
uint32_t bigEndianAt(std::string_view bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

void appendBigEndian(std::string& out, uint32_t value)
{
    // The shift is a signed int so that the loop can end: after 0 it becomes -8.
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

std::string chunk(std::string_view type, std::string_view data)
{
    // The CRC covers the type and the data but not the length, hence the body is put together
    // first.
    std::string body(type);
    body += data;
    std::string out;
    appendBigEndian(out, static_cast<uint32_t>(data.size()));
    out += body;
    appendBigEndian(out, crc32Of(body));
    return out;
}

struct Chunk {
    std::string_view type;
    std::string_view data;
    size_t start = 0;  // of its length field in the file
};

// Compares with plain ASCII ranges, so the locale has no say in what a letter is.
bool isChunkType(std::string_view type)
{
    for (const char c : type)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

// The chunk at `at`, or nullopt with why it cannot be one.
std::optional<Chunk> chunkAt(std::string_view bytes, size_t at, std::string& error)
{
    // 12 bytes is the smallest chunk: length, type and CRC of four bytes each. `at` must not lie
    // past the end, or the subtraction would wrap; the walkers keep to that by stepping only over
    // chunks that passed these checks.
    if (bytes.size() - at < 12) {
        error = "a damaged result card: the picture is cut short";
        return std::nullopt;
    }
    const uint32_t length = bigEndianAt(bytes, at);
    // Compares with what is left instead of adding to `at`, so a huge length cannot overflow. In a
    // file of 100 bytes a chunk at 33 can hold at most 100 - 33 - 12 = 55 bytes of data.
    if (length > kMaxChunkBytes || length > bytes.size() - at - 12) {
        error = "a damaged result card: a chunk is longer than the file";
        return std::nullopt;
    }
    const std::string_view typed = bytes.substr(at + 4, 4 + length);
    if (!isChunkType(typed.substr(0, 4))) {
        error = "a damaged result card: a chunk has no type a PNG file has";
        return std::nullopt;
    }
    // The CRC follows the length field, the type and the data, so it starts 8 + length bytes after
    // `at`.
    if (crc32Of(typed) != bigEndianAt(bytes, at + 8 + length)) {
        error = "a damaged result card: the CRC of its " + std::string(typed.substr(0, 4)) +
                " chunk does not match its bytes";
        return std::nullopt;
    }
    return Chunk{typed.substr(0, 4), typed.substr(4), at};
}

// An iTXt or tEXt chunk's keyword and text; nullopt for one that is not
// laid out as one, or holds compressed text.
struct TextChunk {
    std::string_view keyword;
    std::string_view text;
};

std::optional<TextChunk> textOf(const Chunk& c)
{
    const size_t end = c.data.find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    TextChunk out{c.data.substr(0, end), {}};
    std::string_view rest = c.data.substr(end + 1);
    if (c.type == "tEXt") {
        out.text = rest;
        return out;
    }
    // iTXt: compression flag and method, language tag, translated keyword.
    if (rest.size() < 2 || rest[0] != 0) return std::nullopt;
    // The flag is known to be 0 here, so the method has no meaning and is passed over with it.
    rest.remove_prefix(2);
    for (int field = 0; field < 2; ++field) {
        const size_t stop = rest.find('\0');
        if (stop == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(stop + 1);
    }
    out.text = rest;
    return out;
}

}  // namespace

bool isPng(std::string_view bytes)
{
    // substr shortens itself to what is there, so an input under eight bytes just compares
    // unequal.
    return bytes.substr(0, kSignature.size()) == kSignature;
}

std::string withRunChunk(std::string_view png, std::string_view runJson)
{
    std::string error;
    size_t at = kSignature.size();
    for (;;) {
        const std::optional<Chunk> c = chunkAt(png, at, error);
        // Stops without moving past IEND, so `at` is where the new chunks go: IEND has to stay the
        // last chunk.
        if (!c || c->type == "IEND") break;
        at += 12 + c->data.size();
    }
    std::string itxt(kRunKeyword);
    // The keyword's end, the flag, the method, and the ends of an empty language tag and an empty
    // translated keyword. The length is given because a view made from the literal alone would end
    // at its first zero byte.
    itxt += std::string_view("\0\0\0\0\0", 5);
    itxt += runJson;
    std::string text(kChecksumKeyword);
    text += '\0';
    text += sha256Hex(runJson);
    std::string out(png.substr(0, at));
    out += chunk("iTXt", itxt);
    out += chunk("tEXt", text);
    out += png.substr(at);
    return out;
}

std::optional<std::string> runJsonOfCard(std::string_view bytes, std::string& error)
{
    if (!isPng(bytes)) {
        error = "not a PNG picture, so not a result card";
        return std::nullopt;
    }
    // Optional, so that a chunk with empty text still differs from one that was not found.
    std::optional<std::string_view> json;
    std::optional<std::string_view> checksum;
    for (size_t at = kSignature.size();;) {
        const std::optional<Chunk> c = chunkAt(bytes, at, error);
        if (!c) return std::nullopt;
        if (at == kSignature.size() && c->type != "IHDR") {
            error = "a damaged result card: the picture does not begin with its header";
            return std::nullopt;
        }
        if (c->type == "IEND") break;
        at += 12 + c->data.size();
        if (c->type != "iTXt" && c->type != "tEXt") continue;
        const std::optional<TextChunk> text = textOf(*c);
        // Other programs put text chunks into pictures too; one that cannot be taken apart is
        // passed over, not an error.
        if (!text) continue;
        // Points at the value this chunk would fill, so one test below catches a repeat of either.
        // The run counts only in an iTXt chunk, the checksum in both kinds.
        std::optional<std::string_view>* slot = nullptr;
        if (text->keyword == kRunKeyword && c->type == "iTXt") slot = &json;
        else if (text->keyword == kChecksumKeyword) slot = &checksum;
        if (!slot) continue;
        if (*slot) {
            error = "a damaged result card: it carries a run twice";
            return std::nullopt;
        }
        *slot = text->text;
    }
    // Asked before the checksum, so that an ordinary picture is called a picture and not a damaged
    // card.
    if (!json) {
        error = "a picture, not a result card: it carries no run of VELMORA";
        return std::nullopt;
    }
    if (!checksum) {
        error = "a damaged result card: its run carries no checksum";
        return std::nullopt;
    }
    // The hash is over the exact bytes, so even a changed space in the JSON is a mismatch.
    if (sha256Hex(*json) != *checksum) {
        error =
            "a damaged result card: its run does not match its checksum (the card was changed "
            "after it "
            "was made)";
        return std::nullopt;
    }
    return std::string(*json);
}

}  // namespace velmora
