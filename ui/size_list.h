// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A dialog's list filled from one of the size tables, and its selected value.

#include <cstdint>
#include <optional>
#include <span>

#include <QComboBox>

#include "kinds/kind_setting.h"
#include "output/size_lists.h"

namespace velmora {

// One item per choice, its text shown and its value as the item's data; the
// default selected.
inline void fillSizeList(QComboBox& list, std::span<const SizeChoice> choices, int defaultIndex)
{
    list.clear();
    for (const SizeChoice& choice : choices) {
        list.addItem(QString::fromUtf8(choice.text), QVariant::fromValue(choice.value));
    }
    list.setCurrentIndex(defaultIndex);
}

// The window's list of a kind's setting, its entry's default selected.
inline void fillSettingList(QComboBox& list, const KindSetting& setting)
{
    fillSizeList(list, setting.windowList, setting.windowDefault);
}

// The selected item's value; none when nothing is selected.
inline std::optional<uint32_t> selectedValue(const QComboBox& list)
{
    if (list.currentIndex() < 0) return std::nullopt;
    return list.currentData().toUInt();
}

}  // namespace velmora
