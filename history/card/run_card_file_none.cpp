// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A build without Qt draws no pictures.

#include "history/run_card_file.h"

namespace velmora {

std::optional<std::string> saveRunCard(const std::string&, const std::string&, CardLook)
{
    return "this build of VELMORA draws no pictures (built without Qt)";
}

}  // namespace velmora
