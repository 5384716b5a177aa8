// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/screen_reader_label.h"

#include <QComboBox>
#include <QLabel>

namespace velmora {

// Sets the list's accessible name and description and ties a hidden label to it, owned by the
// list's parent.
void labelListForScreenReaders(QComboBox& list, const QString& name, const QString& description)
{
    list.setAccessibleName(name);
    list.setAccessibleDescription(description);
    auto* tag = new QLabel(name, list.parentWidget());
    // Built from the list's object name, so that must be set before.
    tag->setObjectName(QStringLiteral("label:") + list.objectName());
    tag->setBuddy(&list);
    tag->setGeometry(list.geometry());
    tag->hide();
}

}  // namespace velmora
