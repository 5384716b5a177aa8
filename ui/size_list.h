// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Fills a dialog's list from one of the size tables.

#include <span>

#include <QComboBox>

#include "output/size_lists.h"

namespace velmora {

// One item per choice, its text shown and its value as the item's data; the
// default selected.
inline void FillSizeList(QComboBox& list, std::span<const SizeChoice> choices, int defaultIndex)
{
    list.clear();
    for (const SizeChoice& choice : choices) {
        list.addItem(QString::fromUtf8(choice.text), QVariant::fromValue(choice.value));
    }
    list.setCurrentIndex(defaultIndex);
}

}  // namespace velmora
