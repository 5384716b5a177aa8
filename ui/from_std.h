// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The engine's and the history's texts (UTF-8) as the window shows them.

#include <string>

#include <QString>

namespace velmora {

inline QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace velmora
