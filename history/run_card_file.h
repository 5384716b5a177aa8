// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A run's result card saved as a PNG picture that carries the run's whole
// JSON (output/card_chunk), for the runner's --card and the windows' Save Card.

#include <optional>
#include <string>

namespace velmora {

// How a card is drawn: 2 for a 200 % screen; dark colours or light.
struct CardLook {
    double scale = 2;
    bool dark = false;
};

// The card of the run whose JSON is `runJsonText` at `path`, whole or not at
// all (saveFile: what was there stays on a failure); the reason when it
// cannot be saved, or the JSON holds no run that tested.
std::optional<std::string> saveRunCard(const std::string& path, const std::string& runJsonText,
                                       CardLook look);

}  // namespace velmora
