// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A run's whole JSON inside its result card's PNG: an iTXt chunk of its own
// with the JSON's SHA-256 in a tEXt chunk beside it, so that the picture
// people post compares like the JSON, and a card changed after it was made
// is named, not read. The reader takes any file: every length is bounded by
// the bytes there are, every chunk's CRC is checked, compressed text is not
// inflated.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The most a card's picture adds to its run's JSON: the card is a few
// hundred kilobytes at 200 %.
inline constexpr size_t kMaxCardPictureBytes = size_t{16} << 20;

// The bytes start as every PNG file does.
bool isPng(std::string_view bytes);

// `png` (a whole PNG file) with `runJson` and its checksum before its end.
std::string withRunChunk(std::string_view png, std::string_view runJson);

// The run's JSON in a card; nullopt with the reason in `error` ("a picture, not a result
// card: it carries no run of VELMORA", "a damaged result card: ...").
std::optional<std::string> runJsonOfCard(std::string_view bytes, std::string& error);

}  // namespace velmora
