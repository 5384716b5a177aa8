// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "kinds/run_kind.h"

namespace velmora {

const KindSetting* RunKind::setting(std::string_view option) const
{
    for (const KindSetting& setting : settings)
        if (setting.option == option) return &setting;
    return nullptr;
}

}  // namespace velmora
