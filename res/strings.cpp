// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "res/strings.h"

#include <array>

namespace velmora {

namespace {

struct StringEntry {
    int id;
    const char* utf8;
};

constexpr std::array kStrings{
    StringEntry{kStringAboutMenu, "バージョン情報 VELMORA(&A)..."},
    StringEntry{kStringHintDrive, "ベンチマークを行うドライブを設定出来ます"},
    StringEntry{kStringHintSize, "ベンチマーク時に使用する容量を指定出来ます。"},
    StringEntry{kStringHintCopySize, "ベンチマーク時に使用する容量を指定出来ます。"},
};

}  // namespace

QString LoadResourceString(int id)
{
    for (const StringEntry& entry : kStrings) {
        if (entry.id == id) return QString::fromUtf8(entry.utf8);
    }
    return QString();
}

}  // namespace velmora
