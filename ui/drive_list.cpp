// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/drive_list.h"

#include <QAbstractItemView>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>

#include "engine/platform/printable_text.h"

namespace velmora {

namespace {

// Fills a combo box with drives and session folders, and shortens only what the closed box paints;
// the item texts stay whole. Item i stands for m_drives[i], and the optional last item, past the
// end of m_drives, opens a folder chooser instead of naming a drive. A chosen folder goes into a
// list shared by the DriveList objects, then setDrives merges it in and it is selected.
// m_chosenIndex trails the selection so that a cancelled chooser can go back to it.
const QString kEllipsis(QChar(0x2026));

// The kinds the drive list names, in the window's language; a FUSE file
// system's program name stays as the mount table gives it.
constexpr const char* kKindTexts[] = {
    QT_TRANSLATE_NOOP("velmora::DriveList", "Hard Disk"),
    QT_TRANSLATE_NOOP("velmora::DriveList", "Removable"),
    QT_TRANSLATE_NOOP("velmora::DriveList", "Remote"),
    QT_TRANSLATE_NOOP("velmora::DriveList", "CD-ROM"),
    QT_TRANSLATE_NOOP("velmora::DriveList", "RAM Disk"),
    QT_TRANSLATE_NOOP("velmora::DriveList", "Folder"),
};
// Index 5 is "Folder", so the order of kKindTexts matters here. It stays untranslated in the item:
// kindText finds it by its source text and translates it when shown.
constexpr const char* kFolderKind = kKindTexts[5];

QString kindText(const std::string& kind)
{
    for (const char* known : kKindTexts)
        if (kind == known) return DriveList::tr(known);
    return QString::fromStdString(listedPath(kind));
}

// The folders chosen this session, on the window's thread.
std::vector<DriveItem>& sessionFolders()
{
    static std::vector<DriveItem> folders;
    return folders;
}

DriveItem folderItem(const std::string& path)
{
    DriveItem item;
    item.rootPath = path;
    item.mountPoint = path;
    item.kind = kFolderKind;
    return item;
}

}  // namespace

QString elideDriveItem(const QString& text, const QFontMetrics& metrics, int widthPx)
{
    if (metrics.horizontalAdvance(text) <= widthPx) return text;
    // The last " (" is taken, so brackets inside a path survive: "/mnt/a (b) (Remote)" splits at
    // index 10 into "/mnt/a (b)" and the kind.
    const qsizetype kindStart = text.lastIndexOf(QStringLiteral(" ("));
    const bool hasKind = kindStart > 0 && text.endsWith(QLatin1Char(')'));
    QString path = hasKind ? text.left(kindStart) : text;
    if (metrics.horizontalAdvance(path) <= widthPx) return path;
    const QString shown = metrics.elidedText(path, Qt::ElideLeft, widthPx);
    return shown.isEmpty() ? kEllipsis : shown;  // no room even for the ellipsis
}

QString driveItemText(const DriveItem& drive)
{
    return QString::fromStdString(listedPath(drive.rootPath)) + QStringLiteral(" (") +
           kindText(drive.kind) + QLatin1Char(')');
}

DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, &DriveList::describeCurrentItem);
    connect(this, &QComboBox::activated, this, &DriveList::onActivated);
}

void DriveList::setDrives(std::vector<DriveItem> drives, int currentIndex)
{
    clear();
    m_drives = std::move(drives);
    // Session folders come after the drives given; one whose root is already listed is left out
    // and so does not show twice.
    for (const DriveItem& folder : sessionFolders()) {
        const bool listed = std::any_of(m_drives.begin(), m_drives.end(), [&](const DriveItem& d) {
            return d.rootPath == folder.rootPath;
        });
        if (!listed) m_drives.push_back(folder);
    }
    for (const DriveItem& drive : m_drives) addItem(driveItemText(drive));
    if (m_otherFolder) addItem(tr("Other folder…"));
    // An empty combo box makes the first item added its current one, so the index is set
    // afterwards; -1 then leaves nothing selected. m_drives is filled before the items, since
    // slots run by an index change may ask currentDrive.
    setCurrentIndex(currentIndex);
    m_chosenIndex = currentIndex;
}

int DriveList::indexOf(const std::string& rootPath) const
{
    for (size_t i = 0; i < m_drives.size(); ++i)
        if (m_drives[i].rootPath == rootPath) return static_cast<int>(i);
    return -1;
}

void DriveList::offerOtherFolder()
{
    if (m_otherFolder) return;
    m_otherFolder = true;
    // Adding to an empty list selects the new item; the blocker keeps that from being reported as
    // a change of drive.
    const QSignalBlocker quiet(this);
    addItem(tr("Other folder…"));
}

int DriveList::otherFolderIndex() const
{
    return m_otherFolder ? count() - 1 : -1;
}

void DriveList::onActivated(int index)
{
    // Without the entry otherFolderIndex gives -1, so the second test keeps an index of -1 from
    // opening the chooser. activated comes from the user alone, so setCurrentIndex does not lead
    // here.
    if (index != otherFolderIndex() || index < 0) {
        m_chosenIndex = index;
        return;
    }
    chooseFolder();
}

// A directory chooser over the window; until it is answered the list shows
// its entry, and no drive is selected.
void DriveList::chooseFolder()
{
    auto* chooser = new QFileDialog(window(), tr("Other folder"));
    chooser->setFileMode(QFileDialog::Directory);
    chooser->setOption(QFileDialog::ShowDirsOnly);
    chooser->setObjectName(QStringLiteral("otherFolderDialog"));
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    const int before = m_chosenIndex;
    connect(chooser, &QFileDialog::fileSelected, this, [this](const QString& path) {
        // The folder is selected before the signal goes out, so a receiver that asks currentDrive
        // gets it.
        addFolder(QFile::encodeName(path).toStdString());
        emit folderChosen();
    });
    connect(chooser, &QFileDialog::rejected, this, [this, before] { setCurrentIndex(before); });
    chooser->open();
}

void DriveList::addFolder(const std::string& path)
{
    // "/mnt/usb//" becomes "/mnt/usb", while "/" keeps its one slash, so trailing slashes do not
    // make a second item of the same folder.
    std::string root = path;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    if (std::none_of(sessionFolders().begin(), sessionFolders().end(),
                     [&](const DriveItem& d) { return d.rootPath == root; }))
        sessionFolders().push_back(folderItem(root));
    int index = indexOf(root);
    // setDrives appends the session folders, the new one among them, so the second lookup finds
    // it; a root already listed needs no refill.
    if (index < 0) {
        std::vector<DriveItem> drives = m_drives;
        setDrives(std::move(drives), -1);
        index = indexOf(root);
    }
    setCurrentIndex(index);
    m_chosenIndex = index;
}

const DriveItem* DriveList::currentDrive() const
{
    const int index = currentIndex();
    // The entry for another folder lies at m_drives.size(), so it counts as no drive.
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
        // Long paths with the same tail can shorten to one text, such as "…Backup" for two mounts;
        // the first repeat ends the search.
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
    // The scroll bar takes width from the items only when there are more than maxVisibleItems:
    // with a limit of 10, eleven items need it and ten do not.
    const bool scrolls = count() > maxVisibleItems();
    return widthPx + 2 * view()->frameWidth() +
           (scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view()) : 0);
}

}  // namespace velmora
