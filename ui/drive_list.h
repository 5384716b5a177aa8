// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The drive list: a list whose closed face fits the right-hand column without
// losing the drive's kind, and whose open list shows every item whole.

#include <string>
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

// "PATH (KIND)" as the list shows a drive: its path escaped, its kind translated.
QString driveItemText(const DriveItem& drive);

class DriveList : public QComboBox {
    Q_OBJECT

public:
    explicit DriveList(QWidget* parent = nullptr);

    // One item per drive, shown as "PATH (KIND)" with control characters
    // and backslashes escaped and the kind translated, then the folders
    // chosen this session, and the one selected (-1: none).
    void setDrives(std::vector<DriveItem> drives, int currentIndex);
    // The selected drive; nullptr when none is.
    const DriveItem* currentDrive() const;
    // The drives listed, the folders chosen this session among them.
    const std::vector<DriveItem>& drives() const { return m_drives; }
    // The item of the drive with this root; -1 when it has none.
    int indexOf(const std::string& rootPath) const;

    // "Other folder…" at the end of the list: it asks for a directory, which
    // joins the list (this one's and every list's filled after) for the
    // session and is selected; cancelled, the selection stays as it was.
    void offerOtherFolder();
    // Adds a folder as if it had been chosen, and selects it.
    void addFolder(const std::string& path);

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

signals:
    // The user asked for another folder and chose it.
    void folderChosen();

private:
    void onActivated(int index);
    void chooseFolder();
    int otherFolderIndex() const;
    int labelWidthPx() const;
    int widestItemPx() const;
    void describeCurrentItem();

    QString m_hint;
    std::vector<DriveItem> m_drives;  // by item index
    bool m_otherFolder = false;       // the last item asks for another folder
    int m_chosenIndex = -1;           // the selection before that item was chosen
};

}  // namespace velmora
