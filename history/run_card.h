// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A run's result card from its JSON alone: the figures of every test with
// their cache verdicts, the drives' identity and health, the storage, the
// link and its ceiling, the conditions, the date and the version that drew it.

#include <optional>
#include <string>
#include <vector>

#include "output/json/json_values.h"
#include "output/result_card.h"

namespace velmora {

struct RunKind;

// The drives' words of a run ("drive", "health", "warnings", "drive-side
// proof"), then "storage", each "link" with its ceiling and "conditions":
// the card's, and the drive panel's of what a drive is now.
std::vector<CardFact> driveFactsOf(const Json& run);

// The card of `run`; nullopt with the reason in `error` for JSON that holds
// no run that tested. `kind` is the run's kind, where it has a chart.
std::optional<ResultCard> resultCardOf(const Json& run, const RunKind*& kind, std::string& error);

}  // namespace velmora
