// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/bench_dialog.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "engine/platform/printable_text.h"
#include "kinds/classic/classic_kind.h"
#include "res/fonts.h"
#include "res/strings.h"
#include "ui/dialog_tables.h"
#include "ui/size_list.h"

namespace velmora {

namespace {

// The units radios' texts as written; they show translated.
constexpr const char* kOpsPerMinText = QT_TRANSLATE_NOOP("velmora::BenchDialog", "Operation/min");
constexpr const char* kKBPerSecText = QT_TRANSLATE_NOOP("velmora::BenchDialog", "KByte/Sec");

std::vector<std::unique_ptr<ScoreButton>> makeScoreButtons(QWidget* parent, TestTable tests)
{
    std::vector<std::unique_ptr<ScoreButton>> buttons;
    for (size_t i = 0; i < tests.size(); ++i)
        buttons.push_back(std::make_unique<ScoreButton>(parent));
    return buttons;
}

}  // namespace

BenchDialog::BenchDialog(BenchDialogOptions options)
    : RunDialog(nullptr, kDialogWindowFlags, RunOnClose::LetFinish),
      m_scoreButtons(makeScoreButtons(this, options.tests)),
      m_comboDrive(this),
      m_comboSize(this),
      m_comboCopySize(this),
      m_radioOpsPerMin(tr(kOpsPerMinText), this),
      m_radioKBPerSec(tr(kKBPerSecText), this),
      m_btnPrint(this),
      m_btnVersion(this),
      m_btnCopyText(this),
      m_btnDepth(this),
      m_btnTools(this),
      m_options(std::move(options))
{
    createControls();
    onInitDialog();
    colourIconButtons();
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        control->installEventFilter(this);
}

// A run still going is waited for (serving its calls) with the window hidden.
BenchDialog::~BenchDialog()
{
    endRunBeforeDestruction();
}

// What the dialog template gives: window, font, control sizes, names, the
// four drive-test buttons disabled, the tab order.
void BenchDialog::createControls()
{
    setWindowTitle(QString::fromLatin1(kProgramTitle));
    setFont(gothicUiFont(9));
    // The right-hand column is as wide as the wider of the lists' width and
    // the radios' texts, so "Operation/min" is never cut; and never narrower
    // than with the texts as written, so a shorter translation leaves the
    // drive list its room.
    int columnWidthPx = kListWidthPx;
    for (QRadioButton* radio : {&m_radioOpsPerMin, &m_radioKBPerSec}) {
        columnWidthPx = std::max(columnWidthPx, radio->sizeHint().width());
    }
    for (const char* text : {kOpsPerMinText, kKBPerSecText}) {
        QRadioButton asWritten(QString::fromLatin1(text));
        asWritten.setFont(font());
        columnWidthPx = std::max(columnWidthPx, asWritten.sizeHint().width());
    }
    for (QComboBox* list : lists()) {
        list->setEditable(false);
        list->resize(columnWidthPx, kListHeightPx);
    }
    for (QRadioButton* radio : {&m_radioOpsPerMin, &m_radioKBPerSec}) {
        radio->resize(columnWidthPx, kRadioHeightPx);
        radio->setFocusPolicy(Qt::StrongFocus);  // a tab stop; the arrows move within the group
    }
    for (const TestRow& row : m_options.tests) {
        if (row.kind == TestKind::Drive) scoreButton(row.score).setEnabled(false);
    }
    nameControls();
    setTabOrder();
    connectCommands();
}

void BenchDialog::nameControls()
{
    for (const TestRow& row : m_options.tests) {
        scoreButton(row.score).setObjectName(
            QStringLiteral("m_btn") +
            QString::fromLatin1(row.name.data(), static_cast<qsizetype>(row.name.size())));
    }
    setObjectNames({
        {&m_comboDrive, "m_comboDrive"},
        {&m_comboSize, "m_comboSize"},
        {&m_comboCopySize, "m_comboCopySize"},
        {&m_radioOpsPerMin, "m_radioOpsPerMin"},
        {&m_radioKBPerSec, "m_radioKBPerSec"},
        {&m_btnPrint, "m_btnPrint"},
        {&m_btnVersion, "m_btnVersion"},
        {&m_btnCopyText, "m_btnCopyText"},
        {&m_btnDepth, "m_btnDepth"},
        {&m_btnTools, "m_btnTools"},
    });
}

// Line by line, each line's buttons and then its lists; the radios and the
// icon buttons last.
void BenchDialog::setTabOrder()
{
    std::vector<QWidget*> order;
    const TestTable tests = m_options.tests;
    for (size_t i = 0; i < tests.size(); ++i) {
        order.push_back(&scoreButton(tests[i].score));
        const int line = scoreLineOf(tests[i]);
        if (i + 1 < tests.size() && scoreLineOf(tests[i + 1]) == line) continue;
        if (line == kDriveLine) order.insert(order.end(), {&m_comboDrive, &m_comboSize});
        if (line == kCopyLine) order.push_back(&m_comboCopySize);
    }
    order.insert(order.end(), {&m_radioOpsPerMin, &m_radioKBPerSec, &m_btnCopyText, &m_btnVersion,
                               &m_btnDepth, &m_btnTools, &m_btnPrint});
    chainTabOrder(order);
}

void BenchDialog::onInitDialog()
{
    setWindowIcon(loadAppIcon());

    m_tip.setBackgroundColor(hintBackgroundColor());
    m_tip.setFrameColor(hintFrameColor());
    m_tip.attachTo(this);
    m_tip.addTool(&m_comboDrive, kStringHintDrive, hintTextColor(), -1, -1);
    m_tip.addTool(&m_comboSize, kStringHintSize, hintTextColor(), -1, -1);
    m_tip.addTool(&m_comboCopySize, kStringHintCopySize, hintTextColor(), -1, -1);

    m_btnPrint.setCaptionIcon(tr("Print"), loadResourceIcon(kIconPrint, 16));
    m_btnVersion.setCaptionIcon(tr("Version"), loadResourceIcon(kIconVersion, 16));
    m_btnCopyText.setCaptionIcon(tr("Copy"), loadResourceIcon(kIconCopy, 16));
    m_btnCopyText.setAccessibleName(tr("Copy report"));  // not the COPY test's name
    m_btnDepth.setCaptionIcon(tr("Depth"), loadResourceIcon(kIconDepth, 16));
    m_btnTools.setCaptionIcon(tr("Tools"), style()->standardIcon(QStyle::SP_ArrowDown).pixmap(16));
    m_btnTools.setAccessibleName(tr("Other windows and help"));
    initLists();
    widenColumnForDrives();
    placeScoreButtons();
    placeRightColumn();
    m_radioKBPerSec.setChecked(false);
    m_radioOpsPerMin.setChecked(true);
    sizeAndCentreWindow();
    placeIconButtons();

    for (const TestRow& row : m_options.tests) {
        scoreButton(row.score).setCaption(
            QString::fromLatin1(row.caption.data(), static_cast<qsizetype>(row.caption.size())));
    }
    const ScoreColors enabled = colours().scores(true);
    for (const TestRow& row : m_options.tests) {
        scoreButton(row.score).setColor(isComposite(row) ? enabled.composite : enabled.single);
    }

    for (const TestRow& row : m_options.tests) {
        if (row.unit == ScoreUnit::None) scoreButton(row.score).setBlank(1);  // ALL shows no figure
    }
    labelForScreenReaders();
    if (!m_scoreButtons.empty()) m_scoreButtons.front()->setFocus();
}

// The drives (the mounted file systems unless given), the two size tables,
// and their defaults. The drive list keeps each drive's root path as it is,
// so a mount path that is not valid UTF-8 still reaches the run unchanged.
void BenchDialog::initLists()
{
    std::vector<DriveItem> drives = m_options.drives ? *m_options.drives : listDrives();
    const int defaultIndex = defaultDriveIndex(drives);
    m_comboDrive.offerOtherFolder();
    m_comboDrive.setDrives(std::move(drives), defaultIndex);

    const ClassicWindowSettings lists = classicWindowSettings();
    fillSettingList(m_comboSize, lists.size);
    fillSettingList(m_comboCopySize, lists.copySize);
}

void BenchDialog::placeScoreButtons()
{
    const TestTable tests = m_options.tests;
    int column = 0;
    for (size_t i = 0; i < tests.size(); ++i) {
        const int line = scoreLineOf(tests[i]);
        column = i > 0 && scoreLineOf(tests[i - 1]) == line ? column + 1 : 0;
        scoreButton(tests[i].score)
            .setGeometry(scoreButtonXPx(column), scoreLineYPx(line), kScoreButtonWidthPx,
                         kScoreButtonHeightPx);
    }
}

// The lists and radios keep their own sizes; the size list sits one pixel
// below the drive list, the radios one pixel apart below the copy-size list.
void BenchDialog::placeRightColumn()
{
    const int driveHeightPx = m_comboDrive.height();
    const int copySizeHeightPx = m_comboCopySize.height();
    const int radioHeightPx = m_radioOpsPerMin.height();
    m_comboDrive.move(kRightColumnXPx, kDriveRowYPx);
    m_comboSize.move(kRightColumnXPx, kDriveRowYPx + driveHeightPx + 1);
    m_comboCopySize.move(kRightColumnXPx, kCopyRowYPx);
    m_radioOpsPerMin.move(kRightColumnXPx, kCopyRowYPx + copySizeHeightPx + 1);
    m_radioKBPerSec.move(kRightColumnXPx, kCopyRowYPx + copySizeHeightPx + 1 + radioHeightPx + 1);
}

// Flush against each other in the top-left corner: Print, Copy, Version, Depth,
// Tools, each as wide as its caption needs.
void BenchDialog::placeIconButtons()
{
    for (IconButton* button :
         {&m_btnPrint, &m_btnCopyText, &m_btnVersion, &m_btnDepth, &m_btnTools}) {
        button->resize(button->sizeHint());
    }
    m_btnPrint.move(0, 0);
    m_btnCopyText.move(m_btnPrint.width(), 0);
    m_btnVersion.move(m_btnPrint.width() + m_btnCopyText.width(), 0);
    m_btnDepth.move(m_btnVersion.x() + m_btnVersion.width(), 0);
    m_btnTools.move(m_btnDepth.x() + m_btnDepth.width(), 0);
}

void BenchDialog::sizeAndCentreWindow()
{
    const int widthPx = kRightColumnXPx + m_comboDrive.width() + kClientRightMarginPx;
    setFixedSize(widthPx, kClientHeightPx);
    centreOnScreen();
}

// The whole window, frame included, once the frame is known.
void BenchDialog::centreOnScreen()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void BenchDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_centredWithFrame) return;
    m_centredWithFrame = true;
    centreOnScreen();
}

void BenchDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), colours().background);
}

std::array<QComboBox*, 3> BenchDialog::lists()
{
    return {&m_comboDrive, &m_comboSize, &m_comboCopySize};
}

// An id the table does not have gives the first button, ALL.
ScoreButton& BenchDialog::scoreButton(ScoreId id)
{
    const TestTable tests = m_options.tests;
    const TestRow* row = rowOf(tests, id);
    return *m_scoreButtons[row ? static_cast<size_t>(row - tests.data()) : 0];
}

}  // namespace velmora
