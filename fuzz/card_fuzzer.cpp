// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// libFuzzer target: any bytes as a result card given to --compare. The
// reader gives a run's JSON that lies in the bytes and matches the checksum
// beside it, or refuses with a reason; a card made of the bytes as a run's
// JSON gives them back whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/platform/sha256.h"
#include "output/card_chunk.h"

namespace {

void require(bool holds)
{
    if (!holds) std::abort();
}

// A 1 x 1 picture as a PNG encoder writes it.
const std::string kPicture(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00"
    "\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\x64\x60"
    "\xf8\x5f\x0f\x00\x02\x87\x01\x80\xeb\x47\xba\x92\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60"
    "\x82",
    70);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<std::string> json = velmora::runJsonOfCard(bytes, error);
    if (json) {
        require(bytes.find(*json) != std::string_view::npos);
        require(bytes.find(velmora::sha256Hex(*json)) != std::string_view::npos);
    } else {
        require(!error.empty());
    }
    std::string again;
    const std::optional<std::string> back =
        velmora::runJsonOfCard(velmora::withRunChunk(kPicture, bytes), again);
    require(back && *back == bytes);
    return 0;
}
