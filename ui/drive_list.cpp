// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/drive_list.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>

#include "engine/platform/printable_text.h"

namespace velmora {

namespace {

const QString kEllipsis(QChar(0x2026));

}  // namespace

QString elideDriveItem(const QString& text, const QFontMetrics& metrics, int widthPx)
{
    if (metrics.horizontalAdvance(text) <= widthPx) return text;
    const qsizetype kindStart = text.lastIndexOf(QStringLiteral(" ("));
    const bool hasKind = kindStart > 0 && text.endsWith(QLatin1Char(')'));
    QString path = hasKind ? text.left(kindStart) : text;
    if (metrics.horizontalAdvance(path) <= widthPx) return path;
    const QString shown = metrics.elidedText(path, Qt::ElideLeft, widthPx);
    return shown.isEmpty() ? kEllipsis : shown;  // no room even for the ellipsis
}

DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, &DriveList::describeCurrentItem);
}

void DriveList::setDrives(std::vector<DriveItem> drives, int currentIndex)
{
    clear();
    m_drives = std::move(drives);
    for (const DriveItem& drive : m_drives)
        addItem(QString::fromStdString(listedPath(drive.itemText())));
    setCurrentIndex(currentIndex);
}

const DriveItem* DriveList::currentDrive() const
{
    const int index = currentIndex();
    if (index < 0 || static_cast<size_t>(index) >= m_drives.size()) return nullptr;
    return &m_drives[static_cast<size_t>(index)];
}

void DriveList::setHint(const QString& hint)
{
    m_hint = hint;
    describeCurrentItem();
}

void DriveList::describeCurrentItem()
{
    const QString item = currentText();
    setAccessibleDescription(item.isEmpty() ? m_hint : item + QLatin1Char('\n') + m_hint);
}

QString DriveList::closedText() const
{
    return closedText(currentIndex());
}

QString DriveList::closedText(int index) const
{
    return elideDriveItem(itemText(index), fontMetrics(), labelWidthPx());
}

bool DriveList::closedItemsDistinct() const
{
    QStringList shown;
    for (int index = 0; index < count(); ++index) {
        const QString text = closedText(index);
        if (shown.contains(text)) return false;
        shown << text;
    }
    return true;
}

// The room the style gives the current item's text: its edit field less the
// pixel it keeps free on either side.
int DriveList::labelWidthPx() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return field.width() - 2;
}

// As QComboBox draws itself, with the current item's text shortened to fit.
void DriveList::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = closedText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

// The open list is as wide as its widest item, however narrow the closed one.
void DriveList::showPopup()
{
    view()->setMinimumWidth(widestItemPx());
    QComboBox::showPopup();
}

int DriveList::widestItemPx() const
{
    int widthPx = 0;
    for (int row = 0; row < count(); ++row)
        widthPx =
            std::max(widthPx, view()->sizeHintForIndex(model()->index(row, modelColumn())).width());
    const bool scrolls = count() > maxVisibleItems();
    return widthPx + 2 * view()->frameWidth() +
           (scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view()) : 0);
}

}  // namespace velmora
