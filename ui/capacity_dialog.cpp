// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/capacity_dialog.h"

#include <algorithm>
#include <functional>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>

#include "engine/platform/printable_text.h"
#include "engine/verify/capacity_verdict.h"
#include "kinds/verify/verify_kind.h"
#include "output/qt_clipboard.h"
#include "output/qt_picture_file.h"
#include "output/qt_sustained_chart.h"
#include "res/fonts.h"
#include "res/icons.h"
#include "ui/dialog_tables.h"
#include "ui/size_list.h"
#include "ui/window_keys.h"

namespace velmora {

namespace {

constexpr int kMarginPx = 10;
// Besides setting the window's least width, this is the width at which saved pictures and printed
// pages are laid out.
constexpr int kContentWidthPx = 700;
// Together with kMapHeightPx this has two uses: the fixed height in pictures and on paper, and in
// the window the proportion, 240 to 150, by which the two share the free height.
constexpr int kChartHeightPx = 240;
constexpr int kLeastChartHeightPx = 110;  // room for three speeds along its axis
constexpr int kLeastMapHeightPx = 80;     // its legend on two lines
constexpr int kMapHeightPx = 150;
constexpr int kVerdictHeightPx = 40;
constexpr int kReportHeightPx = 175;  // a check of a USB drive read back after a replug: 12 lines
constexpr int kGapPx = 8;

// A free function has no tr() of its own, so the class's context is spelled out for the
// translation lookup.
QString dialogTitle()
{
    return QCoreApplication::translate("velmora::CapacityDialog", "%1 - Capacity check")
        .arg(QString::fromLatin1(kProgramTitle));
}

}  // namespace

// The controls are members and also Qt children of the window. They are destroyed before the
// QWidget base and take themselves off its child list, so Qt does not delete them a second time.
// In the body the order counts: captions first, because the button sizes come from them, then the
// layout, which reads those sizes.
CapacityDialog::CapacityDialog(QWidget* parent, CapacityDialogOptions options)
    : RunDialog(parent, kOwnWindowFlags, RunOnClose::Stop),
      m_options(std::move(options)),
      m_btnStart(this),
      m_btnCopyText(this),
      m_btnSaveImage(this),
      m_btnPrint(this),
      m_btnHistory(this),
      m_labelDrive(this),
      m_comboAmount(this),
      m_checkReplug(this),
      m_chart(this),
      m_map(this),
      m_labelVerdict(this),
      m_labelReport(this)
{
    createControls();
    nameControls();
    placeControls();
    colourIconButtons();
    m_chart.setTimeline(&m_timeline);
    // This first call also gives the chart and the map their dark or light setting.
    setControlsEnabled(true);
    // Zero bytes and no map: before the first run the map has its labels but nothing to show.
    m_map.setPicture(mapPictureOf(0, 0, {}));
    // Only the interval is set here; the constructor does not start the timer.
    m_redraw.setInterval(static_cast<int>(m_options.redrawMs));
    connect(&m_redraw, &QTimer::timeout, this, &CapacityDialog::takePending);
    connect(&m_btnStart, &QAbstractButton::clicked, this, &CapacityDialog::onStart);
    connect(&m_btnCopyText, &QAbstractButton::clicked, this, &CapacityDialog::onCopy);
    connect(&m_btnSaveImage, &QAbstractButton::clicked, this, &CapacityDialog::onSaveImage);
    connect(&m_btnPrint, &QAbstractButton::clicked, this, &CapacityDialog::onPrint);
    // m_drive is read at the click, not at the connection, so the history opens for the drive last
    // given to setDrive, or with null when there is none.
    connect(&m_btnHistory, &QAbstractButton::clicked, this, [this] {
        openHistoryWindow(m_historyDlg, this, m_options.history, m_drive ? &*m_drive : nullptr);
    });
    connect(this, &RunDialog::runEnded, this, [this] {
        // The exchange comes first in the condition, so the flag is cleared even when the window
        // is hidden. A question left over from a closed window therefore cannot come up after a
        // later run.
        if (std::exchange(m_askReplug, false) && isVisible()) askForReplug();
    });
    addWindowKeys(
        *this, [this] { onCopy(); }, QStringLiteral("docs/capacity-check.md"));
    // The tab order begins at the amount list, but the first focus goes to Start.
    m_btnStart.setFocus();
}

// The run has to end here, in the derived destructor's body, while the members it may use, such as
// the timeline and the options, still exist.
CapacityDialog::~CapacityDialog()
{
    endRunBeforeDestruction();
}

void CapacityDialog::createControls()
{
    setWindowTitle(dialogTitle());
    setWindowIcon(loadAppIcon());
    // Set before anything is measured or copied: the button size hints and the verdict's bold font
    // below both build on the window's font.
    setFont(gothicUiFont(9));
    m_btnStart.setCaptionIcon(tr("Start"), style()->standardIcon(QStyle::SP_MediaPlay).pixmap(16));
    m_btnCopyText.setCaptionIcon(tr("Copy"), loadResourceIcon(kIconCopy, 16));
    m_btnCopyText.setAccessibleName(tr("Copy the verdict and its figures"));
    m_btnSaveImage.setCaptionIcon(tr("Save Image"),
                                  style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16));
    m_btnPrint.setCaptionIcon(tr("Print"), loadResourceIcon(kIconPrint, 16));
    m_btnHistory.setCaptionIcon(
        tr("History"), style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16));
    m_btnHistory.setAccessibleName(tr("History of runs"));
    // This must follow the captions, since the size hint depends on them. Start is measured with
    // the word "Start" and keeps that width when setControlsEnabled changes the caption to "Stop".
    for (IconButton* button :
         {&m_btnStart, &m_btnCopyText, &m_btnSaveImage, &m_btnPrint, &m_btnHistory})
        button->resize(button->sizeHint().width() + 16, button->sizeHint().height());
    fillSettingList(m_comboAmount, verifyWindowSettings().amount);
    // The list has to be filled first. Only the shown text of entry 0 changes; the value stored
    // with it stays as fillSettingList left it.
    m_comboAmount.setItemText(0, tr("All the free space"));
    m_comboAmount.setAccessibleName(tr("Amount to write"));
    m_checkReplug.setText(tr("Unplug and replug before reading back"));
    m_checkReplug.setAccessibleDescription(
        tr("Keeps the files after the write and waits until the drive is back, so that the "
           "drive's own cache cannot answer the read-back"));
    m_chart.setAccessibleName(tr("Chart: MB/s over GiB written and read back"));
    m_map.setAccessibleName(tr("Map of the written space, coloured by what the read-back found"));
    QFont verdictFont = font();
    verdictFont.setPointSize(11);
    verdictFont.setBold(true);
    m_labelVerdict.setFont(verdictFont);
    m_labelVerdict.setWordWrap(true);
    m_labelVerdict.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_labelVerdict.setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_labelVerdict.setText(tr("Choose the amount, then Start."));
    m_labelReport.setWordWrap(true);
    m_labelReport.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_labelReport.setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_labelReport.setText(
        tr("The check fills the free space with sectors that each say where they belong, reads "
           "every one back past every cache, and tells a genuine drive from a fake, one that "
           "loses data and a slow one."));
    chainTabOrder({&m_comboAmount, &m_checkReplug, &m_btnStart, &m_btnCopyText, &m_btnSaveImage,
                   &m_btnPrint, &m_btnHistory});
}

void CapacityDialog::nameControls()
{
    setObjectNames({
        {&m_btnStart, "m_btnStart"},
        {&m_btnCopyText, "m_btnCopyText"},
        {&m_btnSaveImage, "m_btnSaveImage"},
        {&m_btnPrint, "m_btnPrint"},
        {&m_btnHistory, "m_btnHistory"},
        {&m_labelDrive, "m_labelDrive"},
        {&m_comboAmount, "m_comboAmount"},
        {&m_checkReplug, "m_checkReplug"},
        {&m_chart, "m_chart"},
        {&m_map, "m_map"},
        {&m_labelVerdict, "m_labelVerdict"},
        {&m_labelReport, "m_labelReport"},
    });
}

// The icon buttons and the drive along the top; the list and the choice
// under them with History at their right; the chart (taking what the
// window's height leaves), the map, the verdict and its figures.
void CapacityDialog::placeControls()
{
    // After the loop x is the right edge of the fourth button, and the drive label takes the rest
    // of the row from there. History is left out because it sits on the row below.
    int x = 0;
    for (IconButton* button : {&m_btnStart, &m_btnCopyText, &m_btnSaveImage, &m_btnPrint}) {
        button->move(x, 0);
        x += button->width();
    }
    // The window can be narrower than its content before it has been sized for the first time, so
    // the layout assumes at least 10 + 700 + 10 = 720 pixels.
    const int width = std::max(this->width(), kMarginPx + kContentWidthPx + kMarginPx);
    const int innerPx = width - 2 * kMarginPx;
    m_labelDrive.setGeometry(x + 4, 0, width - x - 4, m_btnStart.height());
    const int listsY = m_btnStart.height() + kGapPx;
    m_comboAmount.setGeometry(kMarginPx, listsY, 170, kListHeightPx);
    m_btnHistory.move(width - kMarginPx - m_btnHistory.width(), listsY);
    // The choice starts at 190, ten pixels after the list's right edge at 180, and its width makes
    // it end ten pixels before History.
    m_checkReplug.setGeometry(kMarginPx + 180, listsY, m_btnHistory.x() - kMarginPx - 190,
                              kListHeightPx);
    const int chartY = listsY + std::max(kListHeightPx, m_btnHistory.height()) + kGapPx;
    // The chart and the map share what the window's height leaves, as 240 to 150.
    const int under = kGapPx + kGapPx + kVerdictHeightPx + kReportHeightPx + kMarginPx;
    // "under" is 8 + 8 + 40 + 175 + 10 = 241 pixels. The floor of 110 + 80 = 190 keeps both parts
    // readable when the height leaves less.
    const int sharedPx =
        std::max(height() - chartY - under, kLeastChartHeightPx + kLeastMapHeightPx);
    // With 390 pixels to share, the map gets 390 * 150 / 390 = 150 and the chart 240. With the
    // least, 190, the proportion would give the map 73, so it is raised to 80 and the chart keeps
    // exactly its 110. The two therefore never take more than sharedPx.
    const int mapPx =
        std::max(sharedPx * kMapHeightPx / (kChartHeightPx + kMapHeightPx), kLeastMapHeightPx);
    const int chartPx = std::max(sharedPx - mapPx, kLeastChartHeightPx);
    m_chart.setGeometry(kMarginPx, chartY, innerPx, chartPx);
    int y = chartY + chartPx + kGapPx;
    m_map.setGeometry(kMarginPx, y, innerPx, mapPx);
    y += mapPx + kGapPx;
    m_labelVerdict.setGeometry(kMarginPx, y, innerPx, kVerdictHeightPx);
    y += kVerdictHeightPx;
    m_labelReport.setGeometry(kMarginPx, y, innerPx, kReportHeightPx);
    // The minimum width is 0 only on the first call, from the constructor. Later calls come from
    // resizeEvent and must not resize the window again, or the user's size would be lost. The
    // first size gives chart and map their full 240 and 150.
    if (minimumWidth() == 0) {
        setMinimumSize(kMarginPx + kContentWidthPx + kMarginPx,
                       chartY + kLeastChartHeightPx + kLeastMapHeightPx + under);
        resize(kMarginPx + kContentWidthPx + kMarginPx,
               chartY + kChartHeightPx + kMapHeightPx + under);
    }
}

void CapacityDialog::resizeEvent(QResizeEvent* event)
{
    RunDialog::resizeEvent(event);
    placeControls();
}

// Keeps a copy, so the caller's item need not outlive the call. Null clears the drive and leaves
// the label without a path.
void CapacityDialog::setDrive(const DriveItem* drive)
{
    m_drive = drive ? std::optional<DriveItem>(*drive) : std::nullopt;
    const std::string shown = drive ? listedPath(drive->itemText()) : std::string();
    m_labelDrive.setText(tr("Drive: %1").arg(QString::fromStdString(shown)));
}

// The list, the choice and Start's meaning follow the run; Copy, Save Image
// and Print wait for its end.
void CapacityDialog::setControlsEnabled(bool enable)
{
    // The element type is spelled out because the pointers are of different classes. Start is left
    // out on purpose, as it has to stay usable as Stop, and History can be opened during a run
    // too.
    for (QWidget* control : std::initializer_list<QWidget*>{
             &m_comboAmount, &m_checkReplug, &m_btnCopyText, &m_btnSaveImage, &m_btnPrint})
        control->setEnabled(enable);
    m_btnStart.setCaptionIcon(
        enable ? tr("Start") : tr("Stop"),
        style()->standardIcon(enable ? QStyle::SP_MediaPlay : QStyle::SP_BrowserStop).pixmap(16));
    m_btnStart.update();  // the caption's setter leaves the face as it was
    m_chart.setDark(colours().dark);
    m_map.setDark(colours().dark);
}

QString CapacityDialog::idleTitle() const
{
    return dialogTitle();
}

// Either window may not exist. The replug box is closed with Cancel, so closing the window never
// counts as a confirmed replug.
void CapacityDialog::closeDependents()
{
    if (m_historyDlg) m_historyDlg->done(QDialog::Rejected);
    if (m_replugBox) m_replugBox->done(QMessageBox::Cancel);
}

void CapacityDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), colours().background);
}

// Empty until a run has started. Each line is escaped before its line break is added, so the
// breaks between lines stay as they are.
std::string CapacityDialog::reportText() const
{
    if (!m_outcome.started) return {};
    std::string text;
    for (const std::string& line : capacityReportLines(m_outcome))
        text += withControlsEscaped(line) + "\n";
    return text;
}

// The map's words, in the window's language.
SpaceMapPicture CapacityDialog::mapPictureOf(uint64_t totalBytes, uint64_t writtenBytes,
                                             SpaceMap map) const
{
    SpaceMapPicture picture{totalBytes, writtenBytes, std::move(map), {}};
    // The labels carry no key; their position alone ties them to the states of the map, so the
    // order must not change.
    picture.labels = {tr("ok"),
                      tr("changed"),
                      tr("corrupted"),
                      tr("overwritten"),
                      tr("stale"),
                      tr("unreadable"),
                      tr("written, not read back yet"),
                      tr("not written")};
    return picture;
}

// The chart, the map and the verdict with its figures, one under the other.
void CapacityDialog::paintContent(QPainter& painter, const QRectF& area, bool dark) const
{
    // The sizes here are fixed and do not follow the window. Callers that need another size scale
    // the painter first, as paintPage does.
    const QRectF chart(area.left(), area.top(), area.width(), kChartHeightPx);
    paintSustainedChart(painter, chart, m_timeline, chartColours(dark));
    const QRectF map(area.left(), chart.bottom() + kGapPx, area.width(), kMapHeightPx);
    paintSpaceMap(painter, map, m_map.picture(), spaceMapColours(dark));
    // The text gets whatever the area has left: in a saved picture 636 - 240 - 8 - 150 - 8 = 230
    // pixels, the amount saveImage adds for it.
    const QRectF text(area.left(), map.bottom() + kGapPx, area.width(),
                      area.bottom() - map.bottom() - kGapPx);
    const SpaceMapColours colours = spaceMapColours(dark);
    painter.fillRect(text, colours.background);
    QFont font = gothicUiFont(9);
    // A size in pixels follows the painter's scale alone. A size in points would also depend on
    // the device's resolution and come out too large on a printer.
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(colours.text);
    painter.drawText(text.adjusted(4, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QString::fromStdString(reportText()));
}

// Returns the error's text, or nothing on success. The path is encoded the way Qt encodes file
// names, and the picture is painted in the light colours even when the window is dark.
std::optional<QString> CapacityDialog::saveImage(const QString& path) const
{
    const QSize size(kContentWidthPx, kChartHeightPx + kMapHeightPx + 2 * kGapPx + 230);
    return savePicture(
        QFile::encodeName(path).toStdString(), size, 2, QStringLiteral("Capacity check"),
        [this](QPainter& painter, const QRectF& area) { paintContent(painter, area, false); });
}

void CapacityDialog::onCopy()
{
    if (m_outcome.started) placeReportOnClipboard(reportText());
}

void CapacityDialog::onSaveImage()
{
    if (!m_outcome.started) return;
    // open() returns at once, so the dialog lives on the heap and deletes itself when closed. The
    // picture is painted only after a file is chosen; cancelling saves nothing.
    auto* dialog = new QFileDialog(this, tr("Save Image"),
                                   QDir::home().filePath(QStringLiteral("velmora-capacity.png")),
                                   tr("Pictures (*.png *.svg)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("saveImageDialog"));
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        if (const std::optional<QString> error = saveImage(path))
            QMessageBox::warning(this, dialogTitle(),
                                 tr("Cannot save the picture to %1: %2").arg(path, *error));
    });
    dialog->open();
}

// The window's content over the page, in its sizes scaled to the page's width.
void CapacityDialog::paintPage(QPainter& painter) const
{
    const QRectF page = painter.viewport();
    // A page 1440 units wide gives a scale of 1440 / 720 = 2. The page height is divided by the
    // same scale, and the top margin taken off, so that the text area ends at the page's lower
    // edge.
    const qreal scale = page.width() / (kContentWidthPx + 2.0 * kMarginPx);
    painter.scale(scale, scale);
    paintContent(painter,
                 QRectF(kMarginPx, kMarginPx, kContentWidthPx, page.height() / scale - kMarginPx),
                 false);
}

// Prints the same page as onPrint on a printer the caller supplies. It does not ask whether a run
// has started; without one the report text on the page is empty.
bool CapacityDialog::printTo(QPrinter& printer)
{
    return printPageOn(printer, std::bind_front(&CapacityDialog::paintPage, this), this,
                       m_options.print);
}

void CapacityDialog::onPrint()
{
    if (!m_outcome.started) return;
    printWithDialog(this, std::bind_front(&CapacityDialog::paintPage, this), m_options.print);
}

void openCapacityWindow(std::unique_ptr<CapacityDialog>& window, QWidget* parent,
                        const CapacityDialogOptions& options, const DriveItem* drive)
{
    // The window is made once and then reused, so the options count only at the first opening.
    if (!window) window = std::make_unique<CapacityDialog>(parent, options);
    // During a run the drive stays as it was, so the label, the history and the context menu keep
    // naming the drive the run was started with.
    if (!window->isBusy()) window->setDrive(drive);
    showOwnWindow(*window);
}

void CapacityDialog::contextMenuEvent(QContextMenuEvent* event)
{
    // Without a drive the menu is given an empty path.
    showCardAndDriveMenu(event, m_drive ? m_drive->rootPath : std::string(), m_options.probeStack);
}

}  // namespace velmora
