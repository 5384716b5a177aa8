// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/history_dialog.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include "res/fonts.h"
#include "res/icons.h"
#include "ui/card_saving.h"
#include "ui/window_keys.h"
#include "ui/window_palette.h"

namespace velmora {

namespace {

// Builds the window that lists kept runs, compares the picked ones and draws a figure over time,
// and lays it out by hand. The constructor creates, names and places the controls and only then
// connects them, so their set-up sets off no command; m_reader delivers its reading to
// showReading. Picking runs refreshes the comparison and the chart together, while buttons and
// keys lead to the same few commands. Colours come from the desktop's palette, at the start and
// again when the application's palette changes. openHistoryWindow keeps one dialog and reuses it.
constexpr int kMarginPx = 10;
constexpr int kListTopPx = 32;
constexpr int kStatusHeightPx = 18;
constexpr int kUnitsHeightPx = 16;
constexpr int kCompareLabelHeightPx = 60;
constexpr int kMarksHeightPx = 34;
constexpr int kFiguresColumn = 6;  // takes the width the others leave
// The window's first size and the least it may be made.
constexpr QSize kFirstSizePx(980, 600);
constexpr QSize kLeastSizePx(720, 440);

}  // namespace

// m_reader takes the path from m_options because options has been moved from by then; this needs
// m_options to be initialised first.
HistoryDialog::HistoryDialog(QWidget* parent, HistoryDialogOptions options)
    : QDialog(parent, kOwnWindowFlags),
      m_options(std::move(options)),
      m_colours(windowColoursFor(QApplication::palette())),
      m_btnCopyText(this),
      m_btnDelete(this),
      m_btnReport(this),
      m_labelDrive(this),
      m_comboDrive(this),
      m_listRuns(this),
      m_labelStatus(this),
      m_labelUnits(this),
      m_labelCompare(this),
      m_tableCompare(this),
      m_labelMarks(this),
      m_labelFigure(this),
      m_comboFigure(this),
      m_chart(this),
      m_reader(m_options.storePath,
               [this](HistoryReading reading) { showReading(std::move(reading)); })
{
    setPalette(windowPaletteFor(m_colours, QApplication::palette()));
    // A window with a palette of its own is not told of the desktop's; the application is.
    QCoreApplication::instance()->installEventFilter(this);
    // The order matters: placeControls uses the button sizes that createControls sets, and
    // followDesktopPalette colours the finished buttons and the chart.
    createControls();
    nameControls();
    setMinimumSize(kLeastSizePx);
    resize(kFirstSizePx);
    // Qt holds back the resize event of a window not yet shown, so the first layout is called for
    // here.
    placeControls();
    connectCommands();
    followDesktopPalette();
    addWindowKeys(
        *this, [this] { onCopy(); },
        QStringLiteral("docs/windows-and-runner.md#the-history-window"));
    m_listRuns.setFocus();
}

HistoryDialog::~HistoryDialog() = default;

void HistoryDialog::createControls()
{
    setWindowTitle(tr("%1 - History").arg(QString::fromLatin1(kProgramTitle)));
    setWindowIcon(loadAppIcon());
    // Set before the size hints below are asked for, since the child controls take the window's
    // font.
    setFont(gothicUiFont(9));
    m_btnCopyText.setCaptionIcon(tr("Copy"), loadResourceIcon(kIconCopy, 16));
    m_btnCopyText.setAccessibleName(tr("Copy the list or the comparison"));
    m_btnDelete.setCaptionIcon(tr("Delete"),
                               style()->standardIcon(QStyle::SP_TrashIcon).pixmap(16));
    m_btnDelete.setAccessibleName(tr("Delete the picked runs"));
    m_btnReport.setCaptionIcon(tr("Report"),
                               style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16));
    m_btnReport.setAccessibleName(tr("The report of the run as it was kept"));
    for (IconButton* button : {&m_btnCopyText, &m_btnDelete, &m_btnReport})
        button->resize(button->sizeHint().width() + 16, button->sizeHint().height());
    m_labelDrive.setText(tr("Drive:"));
    m_labelDrive.setBuddy(&m_comboDrive);
    m_comboDrive.setAccessibleName(tr("Drive"));
    // Counted from 0, "Figures" is column 6, which kFiguresColumn must match if columns are moved
    // or added.
    m_listRuns.setHeaderLabels({tr("Run"), tr("Started"), tr("Kind"), tr("Drive"), tr("Host"),
                                tr("Storage"), tr("Figures"), tr("Cache")});
    m_listRuns.setRootIsDecorated(false);
    m_listRuns.setUniformRowHeights(true);
    m_listRuns.setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listRuns.setAccessibleName(tr("Kept runs"));
    m_listRuns.setAccessibleDescription(
        tr("Pick two runs to see them side by side; Delete deletes the picked runs; Enter or a "
           "double click shows the run's report."));
    // Every column as wide as its texts but the figures', which takes the rest.
    m_listRuns.header()->setStretchLastSection(false);
    m_listRuns.header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Comes after the call for all columns, which would otherwise set this one back to its
    // contents' width.
    m_listRuns.header()->setSectionResizeMode(kFiguresColumn, QHeaderView::Stretch);
    m_labelUnits.setText(
        tr("KB/s: 1024 bytes per second (the main window's tests); MB/s: 10^6 "
           "bytes per second; µs: microseconds; GiB: 2^30 bytes."));
    m_labelStatus.setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_labelCompare.setWordWrap(true);
    m_labelCompare.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_tableCompare.setRootIsDecorated(false);
    m_tableCompare.setSelectionMode(QAbstractItemView::NoSelection);
    m_tableCompare.header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tableCompare.setAccessibleName(tr("The picked runs side by side"));
    m_labelMarks.setWordWrap(true);
    m_labelMarks.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_labelFigure.setText(tr("Over time:"));
    m_labelFigure.setBuddy(&m_comboFigure);
    m_comboFigure.setAccessibleName(tr("Figure over time"));
    m_chart.setAccessibleName(tr("Chart: the figure over the kept runs"));
}

void HistoryDialog::nameControls()
{
    for (const auto& [widget, name] : std::initializer_list<std::pair<QWidget*, const char*>>{
             {&m_btnCopyText, "m_btnCopyText"},
             {&m_btnDelete, "m_btnDelete"},
             {&m_btnReport, "m_btnReport"},
             {&m_labelDrive, "m_labelDrive"},
             {&m_comboDrive, "m_comboDrive"},
             {&m_listRuns, "m_listRuns"},
             {&m_labelStatus, "m_labelStatus"},
             {&m_labelUnits, "m_labelUnits"},
             {&m_labelCompare, "m_labelCompare"},
             {&m_tableCompare, "m_tableCompare"},
             {&m_labelMarks, "m_labelMarks"},
             {&m_labelFigure, "m_labelFigure"},
             {&m_comboFigure, "m_comboFigure"},
             {&m_chart, "m_chart"},
         })
        widget->setObjectName(QString::fromLatin1(name));
    // Labels and chart are left out. setTabOrder links pairs, so seven controls take six calls,
    // each starting where the last one ended.
    const std::vector<QWidget*> order{&m_btnCopyText, &m_btnDelete,    &m_btnReport,  &m_comboDrive,
                                      &m_listRuns,    &m_tableCompare, &m_comboFigure};
    for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// The buttons and the drive list along the top, the runs under them; the
// comparison on the left below, the chart on the right; the list, the
// comparison's table and the chart take what the window's size leaves.
void HistoryDialog::placeControls()
{
    m_btnCopyText.move(0, 0);
    m_btnDelete.move(m_btnCopyText.width(), 0);
    m_btnReport.move(m_btnDelete.x() + m_btnDelete.width(), 0);
    const int driveX = m_btnReport.x() + m_btnReport.width() + 12;
    const int barHeight = m_btnCopyText.height();
    m_labelDrive.setGeometry(driveX, 0, m_labelDrive.sizeHint().width(), barHeight);
    const int listX = m_labelDrive.geometry().right() + 6;
    m_comboDrive.setGeometry(listX, (barHeight - kListHeightPx) / 2,
                             std::min(360, width() - kMarginPx - listX), kListHeightPx);
    const int innerPx = width() - 2 * kMarginPx;
    // What remains after the fixed rows and gaps: at the first height of 600 it is 406, of which
    // the runs get two fifths, 162. The floor of 90 keeps the list usable when little is left.
    const int spare = height() - kListTopPx - kStatusHeightPx - kUnitsHeightPx - 2 * 12 -
                      kCompareLabelHeightPx - kMarksHeightPx - kMarginPx;
    const int runsPx = std::max(spare * 2 / 5, 90);
    m_listRuns.setGeometry(kMarginPx, kListTopPx, innerPx, runsPx);
    int y = kListTopPx + runsPx + 2;
    m_labelStatus.setGeometry(kMarginPx, y, innerPx, kStatusHeightPx);
    y += kStatusHeightPx;
    m_labelUnits.setGeometry(kMarginPx, y, innerPx, kUnitsHeightPx);
    // At a height of 600 the lower half starts at 32 + 162 + 2 + 18 + 16 + 8 = 238 and has 352
    // pixels down to the bottom margin.
    const int lowerTop = y + kUnitsHeightPx + 8;
    const int lowerPx = height() - lowerTop - kMarginPx;
    const int compareWidthPx = innerPx * 48 / 100;
    m_labelCompare.setGeometry(kMarginPx, lowerTop, compareWidthPx, kCompareLabelHeightPx);
    const int tableY = lowerTop + kCompareLabelHeightPx + 2;
    // At a height of 600 the table gets 352 - 60 - 34 - 4 = 254; the 4 are the gaps of 2 above and
    // below it, so the marks end at 590, right at the bottom margin.
    const int tablePx = std::max(lowerPx - kCompareLabelHeightPx - kMarksHeightPx - 4, 60);
    m_tableCompare.setGeometry(kMarginPx, tableY, compareWidthPx, tablePx);
    m_labelMarks.setGeometry(kMarginPx, tableY + tablePx + 2, compareWidthPx, kMarksHeightPx);
    // At a width of 980 the comparison has 460 pixels, so the chart starts at 480 and is 490 wide.
    const int chartLeft = kMarginPx + compareWidthPx + 10;
    const int chartWidth = width() - kMarginPx - chartLeft;
    m_labelFigure.setGeometry(chartLeft, lowerTop, m_labelFigure.sizeHint().width(), kListHeightPx);
    const int figureX = m_labelFigure.geometry().right() + 6;
    m_comboFigure.setGeometry(figureX, lowerTop, chartLeft + chartWidth - figureX, kListHeightPx);
    const int chartY = lowerTop + kListHeightPx + 4;
    m_chart.setGeometry(chartLeft, chartY, chartWidth, std::max(height() - chartY - kMarginPx, 80));
}

// The controls are in no Qt layout, so a resize has to place them anew.
void HistoryDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeControls();
}

void HistoryDialog::connectCommands()
{
    connect(&m_btnCopyText, &QAbstractButton::clicked, this, &HistoryDialog::onCopy);
    connect(&m_btnDelete, &QAbstractButton::clicked, this, &HistoryDialog::onDelete);
    connect(&m_btnReport, &QAbstractButton::clicked, this, &HistoryDialog::onReport);
    connect(&m_listRuns, &QTreeWidget::itemActivated, this, &HistoryDialog::onReport);
    // activated fires for the user's choice alone, so filling the drive list by program does not
    // show the runs again; the figure list below uses currentIndexChanged and so follows changes
    // by program too.
    connect(&m_comboDrive, &QComboBox::activated, this, &HistoryDialog::showRuns);
    connect(&m_listRuns, &QTreeWidget::itemSelectionChanged, this, [this] {
        showComparison();
        showChart();
    });
    connect(&m_comboFigure, &QComboBox::currentIndexChanged, this, &HistoryDialog::showChart);
}

bool HistoryDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A filter on the application sees the events of its other objects as well, so the watched
    // object is checked first. Nothing is swallowed here: the event goes on through the base
    // class.
    if (watched == QCoreApplication::instance() &&
        event->type() == QEvent::ApplicationPaletteChange)
        followDesktopPalette();
    return QDialog::eventFilter(watched, event);
}

// Light or dark as the desktop is, the chart and the buttons' faces too.
void HistoryDialog::followDesktopPalette()
{
    m_colours = windowColoursFor(QApplication::palette());
    // This changes the window's palette, not the application's, so it does not bring another
    // ApplicationPaletteChange.
    setPalette(windowPaletteFor(m_colours, QApplication::palette()));
    for (IconButton* button : {&m_btnCopyText, &m_btnDelete, &m_btnReport})
        button->setFaceColor(m_colours.iconFace);
    m_chart.setDark(m_colours.dark);
    if (m_comparison) fillComparisonTable();
    update();
}

void HistoryDialog::keyPressEvent(QKeyEvent* event)
{
    // Without modifiers only: Shift+Delete goes on to QDialog, and so does the keypad's Delete,
    // which carries KeypadModifier. Returning leaves the event accepted, so it goes no further.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        onDelete();
        return;
    }
    QDialog::keyPressEvent(event);
}

void HistoryDialog::contextMenuEvent(QContextMenuEvent* event)
{
    const std::vector<const KeptRun*> picked = pickedRuns();
    // The JSON is copied, since the menu runs an event loop of its own in which the runs behind
    // the pointers could be replaced. With none or several picked it stays empty and the entry is
    // disabled.
    const std::string json = picked.size() == 1 ? picked.front()->json : std::string();
    QMenu menu(this);
    QAction* card = menu.addAction(saveCardEntryText(), this,
                                   [this, json] { offerCardSave(this, json, m_colours.dark); });
    card->setEnabled(!json.empty());
    menu.exec(event->globalPos());
}

void HistoryDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_colours.background);
}

void openHistoryWindow(std::unique_ptr<HistoryDialog>& window, QWidget* parent,
                       const HistoryDialogOptions& options, const DriveItem* drive)
{
    // parent and options count only when the dialog is made; later calls show the same one, with
    // the drive set anew before it appears.
    if (!window) window = std::make_unique<HistoryDialog>(parent, options);
    window->setDrive(drive);
    showOwnWindow(*window);
}

}  // namespace velmora
