// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "res/icons.h"

#include <QString>
#include <vector>

namespace velmora {

namespace {

// Looks up icons by id in a fixed table and loads their drawn pictures from the program's
// resources. loadResourceIcon picks the drawn size and scales it if needed; loadAppIcon collects
// the application icon's sizes through it.
struct IconEntry {
    int id;
    const char* baseName;
    std::vector<int> sizesPx;  // ascending
};

const std::vector<IconEntry>& iconTable()
{
    static const std::vector<IconEntry> table{
        {kIconApp, "app", {16, 32, 48}}, {kIconPrint, "print", {16, 32}},
        {kIconCopy, "copy", {16, 32}},   {kIconVersion, "version", {16, 32}},
        {kIconDepth, "depth", {16, 32}},
    };
    return table;
}

const IconEntry* findIcon(int id)
{
    for (const IconEntry& entry : iconTable()) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

QPixmap loadDrawn(const IconEntry& entry, int sizePx)
{
    return QPixmap(
        QStringLiteral(":/icons/%1%2.xpm").arg(QLatin1String(entry.baseName)).arg(sizePx));
}

}  // namespace

QPixmap loadResourceIcon(int id, int sizePx)
{
    const IconEntry* entry = findIcon(id);
    if (!entry || sizePx < 1) return QPixmap();
    // Ascending order makes the first size that is not smaller the nearest one: the application
    // icon at 24 takes the 32 picture scaled down. At 64 the loop finds none, and the 48 picture
    // is scaled up.
    for (int drawnPx : entry->sizesPx) {
        if (drawnPx == sizePx) return loadDrawn(*entry, drawnPx);
        if (drawnPx > sizePx) {
            return loadDrawn(*entry, drawnPx)
                .scaled(sizePx, sizePx, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    return loadDrawn(*entry, entry->sizesPx.back())
        .scaled(sizePx, sizePx, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QIcon loadAppIcon()
{
    QIcon icon;
    // The table must keep its kIconApp entry, as the lookup is not checked here.
    for (int sizePx : findIcon(kIconApp)->sizesPx)
        icon.addPixmap(loadResourceIcon(kIconApp, sizePx));
    return icon;
}

}  // namespace velmora
