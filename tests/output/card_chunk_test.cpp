// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A run's JSON inside a card's PNG: it comes back as it went in, and a card
// changed, cut or made without it is refused with the reason.

#include <gtest/gtest.h>

#include <functional>

#include "output/card_chunk.h"

namespace velmora {
namespace {

// A 1 x 1 picture as a PNG encoder writes it: header, data, end.
const std::string kPicture(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00"
    "\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\x64\x60"
    "\xf8\x5f\x0f\x00\x02\x87\x01\x80\xeb\x47\xba\x92\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60"
    "\x82",
    70);
const std::string kRun = R"({"format":3,"profile":"depth","host":{"name":"ann-laptop \u00e9"}})";
constexpr size_t kEndBytes = 12;  // the IEND chunk

// The chunk that starts at `at` in a card, length to CRC.
std::string chunkAt(const std::string& card, size_t at)
{
    // A PNG chunk begins with a length of four bytes, highest first. Only the lower two are read,
    // enough for chunks under 65,536 bytes. The casts keep a byte of 0x80 or more from turning
    // negative where char is signed.
    const size_t length =
        (static_cast<uint8_t>(card[at + 2]) << 8) | static_cast<uint8_t>(card[at + 3]);
    // 12 is the length, type and CRC, four bytes each, around the data: a header chunk with 13
    // bytes of data takes 25.
    return card.substr(at, 12 + length);
}

TEST(CardChunk, TheRunComesBackAsItWentInAndThePictureStaysAPng)
{
    const std::string card = withRunChunk(kPicture, kRun);
    EXPECT_TRUE(isPng(card));
    // The new chunks go in just ahead of the end chunk: the first 58 of the picture's 70 bytes
    // stay as they were, and the last 12 still close the file.
    EXPECT_EQ(card.substr(0, kPicture.size() - kEndBytes),
              kPicture.substr(0, kPicture.size() - kEndBytes));
    EXPECT_EQ(card.substr(card.size() - kEndBytes), kPicture.substr(kPicture.size() - kEndBytes));
    std::string error;
    const std::optional<std::string> json = runJsonOfCard(card, error);
    ASSERT_TRUE(json) << error;
    EXPECT_EQ(*json, kRun);
}

TEST(CardChunk, ACardChangedCutOrWithoutItsRunIsRefusedWithTheReason)
{
    const std::string card = withRunChunk(kPicture, kRun);
    // The end chunk's place in the bare picture is where the run's chunk starts in the card, with
    // the checksum's chunk directly behind it.
    const size_t runChunk = kPicture.size() - kEndBytes;
    const std::string runPart = chunkAt(card, runChunk);
    const std::string checksumPart = chunkAt(card, runChunk + runPart.size());
    // Another run's chunk with this card's checksum: every CRC holds.
    std::string other = kRun;
    // One letter for one letter keeps the run's length, so runPart.size() also cuts the other card
    // at the right place.
    other[other.find("depth")] = 'D';
    // withRunChunk gives the other run a CRC of its own, so only the checksum in the second chunk
    // can tell that the run was exchanged.
    const std::string swapped = withRunChunk(kPicture, other).substr(0, runChunk + runPart.size()) +
                                checksumPart + kPicture.substr(runChunk);
    // Each card is made by a function that captures the locals above by reference, so the
    // functions must run before this test returns. Each case is damaged in one way, so the reason
    // can name exactly that.
    const struct {
        const char* name;
        std::function<std::string()> make;
        std::string reason;
    } cases[] = {
        {"one byte of the run changed",
         [&] {
             std::string c = card;
             // The last four bytes of the chunk are its CRC, so 20 back from its end is 16 bytes
             // before the CRC, within the data. The flipped bit leaves the stored CRC out of date.
             c[runChunk + runPart.size() - 20] ^= 1;
             return c;
         },
         "a damaged result card: the CRC of its iTXt chunk does not match its bytes"},
        {"another run with this card's checksum", [&] { return swapped; },
         "a damaged result card: its run does not match its checksum"},
        {"the checksum left out",
         [&] { return card.substr(0, runChunk + runPart.size()) + kPicture.substr(runChunk); },
         "a damaged result card: its run carries no checksum"},
        {"the run twice",
         [&] { return card.substr(0, runChunk) + runPart + card.substr(runChunk); },
         "a damaged result card: it carries a run twice"},
        {"no run at all", [&] { return kPicture; },
         "a picture, not a result card: it carries no run of VELMORA"},
        {"cut in its run", [&] { return card.substr(0, runChunk + 40); },
         "a damaged result card: a chunk is longer than the file"},
        {"cut before its end", [&] { return card.substr(0, card.size() - kEndBytes); },
         "a damaged result card: the picture is cut short"},
        {"a length past what a chunk may be",
         [&] {
             std::string c = card;
             // Sets the highest byte of the length, which makes it at least 4,278,190,080, beyond
             // the 2,147,483,647 that PNG allows. It must be refused before it is used to step
             // through the file.
             c[runChunk] = '\xff';
             return c;
         },
         "a damaged result card: a chunk is longer than the file"},
        {"no header first", [&] { return kPicture.substr(0, 8) + card.substr(runChunk); },
         "a damaged result card: the picture does not begin with its header"},
        {"a run's JSON, not a picture", [&] { return kRun; },
         "not a PNG picture, so not a result card"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(runJsonOfCard(c.make(), error)) << c.name;
        // Only the beginning has to match, so a message may go on after the reason.
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.name << ": " << error;
    }
}

}  // namespace
}  // namespace velmora
