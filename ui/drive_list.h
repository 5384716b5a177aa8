// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The drive list: a list whose closed face fits the right-hand column without
// losing the drive's kind, and whose open list shows every item whole.

#include <vector>

#include <QComboBox>
#include <QString>

#include "engine/storage/drives.h"

class QFontMetrics;

namespace velmora {

// An item text "PATH (KIND)" within widthPx: whole when it fits, else the
// path alone, else the end of the path after an ellipsis ("…Ultra 4TB"): the
// end of a mount path tells drives apart, the kind does not. A text without a
// kind is treated as a path.
QString elideDriveItem(const QString& text, const QFontMetrics& metrics, int widthPx);

class DriveList : public QComboBox {
    Q_OBJECT

public:
    explicit DriveList(QWidget* parent = nullptr);

    // One item per drive, shown as "PATH (KIND)" with control characters
    // and backslashes escaped, and the one selected (-1: none).
    void setDrives(std::vector<DriveItem> drives, int currentIndex);
    // The selected drive; nullptr when none is.
    const DriveItem* currentDrive() const;

    // What screen readers are told besides the name: the whole current item
    // and then this hint.
    void setHint(const QString& hint);

    // The text the closed list shows for its current item, or for any.
    QString closedText() const;
    QString closedText(int index) const;
    // No two items look alike closed.
    bool closedItemsDistinct() const;

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int labelWidthPx() const;
    int widestItemPx() const;
    void describeCurrentItem();

    QString m_hint;
    std::vector<DriveItem> m_drives;  // by item index
};

}  // namespace velmora
