// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "res/icons.h"

#include <QString>
#include <vector>

namespace velmora {

namespace {

struct IconEntry {
    int id;
    const char* baseName;
    std::vector<int> sizesPx;  // ascending
};

const std::vector<IconEntry>& IconTable()
{
    static const std::vector<IconEntry> table{
        {kIconApp, "app", {16, 32, 48}},
        {kIconPrint, "print", {16, 32}},
        {kIconCopy, "copy", {16, 32}},
        {kIconVersion, "version", {16, 32}},
        {kIconDepth, "depth", {16, 32}},
    };
    return table;
}

const IconEntry* FindIcon(int id)
{
    for (const IconEntry& entry : IconTable()) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

QPixmap LoadDrawn(const IconEntry& entry, int sizePx)
{
    return QPixmap(QStringLiteral(":/icons/%1%2.xpm").arg(QLatin1String(entry.baseName)).arg(sizePx));
}

}  // namespace

QPixmap LoadResourceIcon(int id, int sizePx)
{
    const IconEntry* entry = FindIcon(id);
    if (!entry || sizePx < 1) return QPixmap();
    for (int drawnPx : entry->sizesPx) {
        if (drawnPx == sizePx) return LoadDrawn(*entry, drawnPx);
        if (drawnPx > sizePx) {
            return LoadDrawn(*entry, drawnPx)
                .scaled(sizePx, sizePx, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    return LoadDrawn(*entry, entry->sizesPx.back())
        .scaled(sizePx, sizePx, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QIcon LoadAppIcon()
{
    QIcon icon;
    for (int sizePx : FindIcon(kIconApp)->sizesPx) icon.addPixmap(LoadResourceIcon(kIconApp, sizePx));
    return icon;
}

}  // namespace velmora
