// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "res/strings.h"

#include <array>

#include <QCoreApplication>

namespace velmora {

namespace {

// Maps resource ids to built-in texts, which loadResourceString translates on lookup. The texts
// double as translation keys, so changing one also changes what its translation is found under.
struct StringEntry {
    int id;
    const char* utf8;
};

constexpr std::array kStrings{
    StringEntry{kStringAboutMenu, QT_TRANSLATE_NOOP("Strings", "バージョン情報 VELMORA(&A)...")},
    StringEntry{kStringHintDrive,
                QT_TRANSLATE_NOOP("Strings", "ベンチマークを行うドライブを設定出来ます")},
    StringEntry{kStringHintSize,
                QT_TRANSLATE_NOOP("Strings", "ベンチマーク時に使用する容量を指定出来ます。")},
    StringEntry{kStringHintCopySize,
                QT_TRANSLATE_NOOP("Strings", "ベンチマーク時に使用する容量を指定出来ます。")},
};

}  // namespace

QString loadResourceString(int id)
{
    for (const StringEntry& entry : kStrings) {
        // The context must match the one in the table's QT_TRANSLATE_NOOP marks, or no translation
        // is found.
        if (entry.id == id) return QCoreApplication::translate("Strings", entry.utf8);
    }
    return QString();
}

}  // namespace velmora
