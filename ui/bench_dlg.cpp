/*
 * Builds the main dialog window and lays it out. Construction has two stages: the first gives the
 * controls their font, sizes, names, tab order and connections, and the second fills the lists,
 * places everything and sets the starting state. The order matters because positions and the
 * window's width are worked out from sizes the first stage has set. Each list item carries its
 * value as item data, which the run side reads back in place of the shown text. Centring happens
 * once during construction and again at the first show, and destruction waits for a run still
 * going.
 */
#include "ui/bench_dlg.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "output/size_lists.h"
#include "res/fonts.h"
#include "res/strings.h"
#include "ui/dialog_tables.h"

namespace velmora {

namespace {

// With CustomizeWindowHint Qt drops its default title bar set, so the window gets just the hints
// named here. There is no maximise button, which suits a window of fixed size.
constexpr Qt::WindowFlags kWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint |
                                         Qt::WindowCloseButtonHint;

// Items go in table order, so defaultIndex is an index into choices as well as into the list. The
// number travels as item data, and the run reads it back with toUInt instead of parsing the text.
void FillSizeList(QComboBox& list, const SizeChoice* choices, int count, int defaultIndex)
{
    list.clear();
    for (int i = 0; i < count; ++i) {
        list.addItem(QString::fromLatin1(choices[i].text), QVariant::fromValue(choices[i].value));
    }
    // Comes after the loop, since an index can only be selected once its item exists.
    list.setCurrentIndex(defaultIndex);
}

}  // namespace

// The options are moved into their member before the body runs, so both stages can read them.
// CreateControls must come first: OnInitDialog places controls by the widths and heights set
// there.
CBenchDlg::CBenchDlg(BenchDlgOptions options)
    : QDialog(nullptr, kWindowFlags),
      m_btnAll(this),
      m_btnDisk(this),
      m_btnRead(this),
      m_btnWrite(this),
      m_btnRandomRead(this),
      m_btnRandomWrite(this),
      m_btnCopy(this),
      m_btn2K(this),
      m_btn32K(this),
      m_btn256K(this),
      m_btnVariable(this),
      m_comboDrive(this),
      m_comboSize(this),
      m_comboCopySize(this),
      m_radioOpsPerMin(QStringLiteral("Operation/min"), this),
      m_radioKBPerSec(QStringLiteral("KByte/Sec"), this),
      m_btnPrint(this),
      m_btnVersion(this),
      m_btnCopyText(this),
      m_options(std::move(options))
{
    CreateControls();
    OnInitDialog();
}

// A run still going is waited for (serving its calls) with the window hidden.
CBenchDlg::~CBenchDlg()
{
    // The wait belongs in the destructor's body, while the controls still exist: the worker calls
    // back into this object until its run has ended.
    hide();
    WaitForRunToEnd();
}

// What the dialog template gives: window, font, control sizes, names, the
// four drive-test buttons disabled, the tab order.
void CBenchDlg::CreateControls()
{
    setWindowTitle(QString::fromLatin1(kWindowTitle));
    // Set before any sizeHint below is asked for, because the children inherit this font and their
    // hints are measured with it.
    setFont(GothicUiFont(9));
    // The right-hand column is as wide as the wider of the lists' width and
    // the radios' texts, so "Operation/min" is never cut.
    int columnWidthPx = kListWidthPx;
    for (QRadioButton* radio : {&m_radioOpsPerMin, &m_radioKBPerSec}) {
        columnWidthPx = std::max(columnWidthPx, radio->sizeHint().width());
    }
    // All three lists get the same width, so the drive list alone can later stand for the whole
    // column when the window's width is computed.
    for (QComboBox* list : {&m_comboDrive, &m_comboSize, &m_comboCopySize}) {
        list->setEditable(false);
        list->resize(columnWidthPx, kListHeightPx);
    }
    for (QRadioButton* radio : {&m_radioOpsPerMin, &m_radioKBPerSec}) {
        radio->resize(columnWidthPx, kRadioHeightPx);
        radio->setFocusPolicy(Qt::ClickFocus);  // no tab stop: a click sets the units
    }
    for (CMenuButton* button : {&m_btnPrint, &m_btnCopyText, &m_btnVersion}) {
        button->resize(button->sizeHint());
    }
    for (EButton* button : {&m_btnRead, &m_btnWrite, &m_btnRandomRead, &m_btnRandomWrite}) {
        button->setEnabled(false);
    }
    NameControls();
    SetTabOrder();
    ConnectCommands();
}

void CBenchDlg::NameControls()
{
    // The object names repeat the member names exactly, so Qt's findChild can look a control up by
    // the name used in the code.
    const std::pair<QWidget*, const char*> names[] = {
        {&m_btnAll, "m_btnAll"},
        {&m_btnDisk, "m_btnDisk"},
        {&m_btnRead, "m_btnRead"},
        {&m_btnWrite, "m_btnWrite"},
        {&m_btnRandomRead, "m_btnRandomRead"},
        {&m_btnRandomWrite, "m_btnRandomWrite"},
        {&m_btnCopy, "m_btnCopy"},
        {&m_btn2K, "m_btn2K"},
        {&m_btn32K, "m_btn32K"},
        {&m_btn256K, "m_btn256K"},
        {&m_btnVariable, "m_btnVariable"},
        {&m_comboDrive, "m_comboDrive"},
        {&m_comboSize, "m_comboSize"},
        {&m_comboCopySize, "m_comboCopySize"},
        {&m_radioOpsPerMin, "m_radioOpsPerMin"},
        {&m_radioKBPerSec, "m_radioKBPerSec"},
        {&m_btnPrint, "m_btnPrint"},
        {&m_btnVersion, "m_btnVersion"},
        {&m_btnCopyText, "m_btnCopyText"},
    };
    for (const auto& [widget, name] : names) widget->setObjectName(QString::fromLatin1(name));
}

void CBenchDlg::SetTabOrder()
{
    // Qt links tab stops in pairs, so the loop starts at 1 and joins each widget to the one before
    // it: 19 widgets make 18 links. The radios hold a place in the chain, but Tab passes over them
    // as they take focus by click only.
    QWidget* const order[] = {&m_btnAll,  &m_btnDisk,     &m_btnRead,        &m_btnWrite,
                              &m_btnRandomRead, &m_btnRandomWrite, &m_comboDrive, &m_comboSize,
                              &m_btnCopy, &m_btn2K,       &m_btn32K,         &m_btn256K,
                              &m_btnVariable, &m_comboCopySize, &m_radioOpsPerMin,
                              &m_radioKBPerSec, &m_btnCopyText, &m_btnVersion, &m_btnPrint};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void CBenchDlg::OnInitDialog()
{
    setWindowIcon(LoadAppIcon());

    m_tip.SetBackgroundColor(HintBackgroundColor());
    m_tip.SetFrameColor(HintFrameColor());
    m_tip.Create(this);
    m_tip.AddTool(&m_comboDrive, kStringHintDrive, HintTextColor(), -1, -1);
    m_tip.AddTool(&m_comboSize, kStringHintSize, HintTextColor(), -1, -1);
    m_tip.AddTool(&m_comboCopySize, kStringHintCopySize, HintTextColor(), -1, -1);

    // The three placing steps below only read sizes, so a control resized after them would leave
    // its neighbours and the window's width out of step.
    InitLists();
    PlaceScoreButtons();
    PlaceRightColumn();
    m_radioKBPerSec.setChecked(false);
    // setChecked does not emit clicked, so OnUnitsClicked does not run here while the dialog is
    // still being set up.
    m_radioOpsPerMin.setChecked(true);
    SizeAndCentreWindow();
    PlaceIconButtons();

    for (const ScoreButtonRow& row : kScoreButtonRows) {
        ScoreButton(row.id).SetCaption(QString::fromLatin1(row.caption));
    }
    m_busy.store(0);
    const ScoreColors enabled = ScoreColorsFor(true);
    for (EButton* button : {&m_btnAll, &m_btnDisk, &m_btnCopy}) button->SetColor(enabled.composite);

    m_btnPrint.SetCaptionIcon(QStringLiteral("Print"), LoadResourceIcon(kIconPrint, 16));
    m_btnVersion.SetCaptionIcon(QStringLiteral("Version"), LoadResourceIcon(kIconVersion, 16));
    m_btnCopyText.SetCaptionIcon(QStringLiteral("Copy"), LoadResourceIcon(kIconCopy, 16));

    m_btnAll.SetBlank(1);
    LabelForScreenReaders();
    m_btnAll.setFocus();
}

// The drive items (the mounted file systems unless given), the two size
// tables, and their defaults. A drive item keeps its exact text as its data,
// so a mount path that is not valid UTF-8 still reaches the run unchanged.
void CBenchDlg::InitLists()
{
    // A given list is used even if it is empty; the mounted file systems are listed only when no
    // list was given at all.
    const std::vector<DriveItem> drives = m_options.drives ? *m_options.drives : ListDrives();
    m_comboDrive.clear();
    for (const DriveItem& drive : drives) {
        const std::string text = drive.ItemText();
        m_comboDrive.addItem(QString::fromStdString(text),
                             QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    }
    // The index is worked out from the same vector that filled the list, so items must be added in
    // its order with none skipped.
    m_comboDrive.setCurrentIndex(DefaultDriveIndex(drives));

    FillSizeList(m_comboSize, kTestSizes, static_cast<int>(std::size(kTestSizes)),
                 kDefaultTestSizeIndex);
    FillSizeList(m_comboCopySize, kCopySizes, static_cast<int>(std::size(kCopySizes)),
                 kDefaultCopySizeIndex);
}

void CBenchDlg::PlaceScoreButtons()
{
    for (const ScoreButtonRow& row : kScoreButtonRows) {
        ScoreButton(row.id).setGeometry(row.xPx, row.yPx, kScoreButtonWidthPx, kScoreButtonHeightPx);
    }
}

// The lists and radios keep their own sizes; the size list sits one pixel
// below the drive list, the radios one pixel apart below the copy-size list.
void CBenchDlg::PlaceRightColumn()
{
    // Each offset adds a control's height and one pixel. With a copy-size list 20 high and radios
    // 16 high, a copy row at 100 puts the radios at 121 and 138.
    const int driveHeightPx = m_comboDrive.height();
    const int copySizeHeightPx = m_comboCopySize.height();
    const int radioHeightPx = m_radioOpsPerMin.height();
    m_comboDrive.move(kRightColumnXPx, kDriveRowYPx);
    m_comboSize.move(kRightColumnXPx, kDriveRowYPx + driveHeightPx + 1);
    m_comboCopySize.move(kRightColumnXPx, kCopyRowYPx);
    m_radioOpsPerMin.move(kRightColumnXPx, kCopyRowYPx + copySizeHeightPx + 1);
    m_radioKBPerSec.move(kRightColumnXPx, kCopyRowYPx + copySizeHeightPx + 1 + radioHeightPx + 1);
}

// Flush against each other in the top-left corner: Print, Copy, Version.
void CBenchDlg::PlaceIconButtons()
{
    m_btnPrint.move(0, 0);
    m_btnCopyText.move(m_btnPrint.width(), 0);
    m_btnVersion.move(m_btnPrint.width() + m_btnCopyText.width(), 0);
}

void CBenchDlg::SizeAndCentreWindow()
{
    // Needs the column's final width, so it must follow CreateControls.
    const int widthPx = kRightColumnXPx + m_comboDrive.width() + kClientRightMarginPx;
    setFixedSize(widthPx, kClientHeightPx);
    CentreOnScreen();
}

// The whole window, frame included, once the frame is known.
void CBenchDlg::CentreOnScreen()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // With no screen to measure against, the window stays where it is.
    if (!screen) return;
    // move() on a window places its frame's corner, so the frame's rectangle is centred, not the
    // client area's. A 600 by 400 frame on an available area of 1920 by 1040 at the origin lands
    // at 660, 320.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void CBenchDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later shows return here, so a window the user has moved is not pulled back to the centre.
    if (m_centredWithFrame) return;
    m_centredWithFrame = true;
    CentreOnScreen();
}

void CBenchDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), BackgroundColor());
}

// Gives a valid button for any id: kScoreAll, and a value with no case, both end at m_btnAll.
// Leaving out a default label lets the compiler warn when a new ScoreId has no case.
EButton& CBenchDlg::ScoreButton(ScoreId id)
{
    switch (id) {
    case kScoreRead: return m_btnRead;
    case kScoreWrite: return m_btnWrite;
    case kScoreRandomRead: return m_btnRandomRead;
    case kScoreRandomWrite: return m_btnRandomWrite;
    case kScore2K: return m_btn2K;
    case kScore32K: return m_btn32K;
    case kScore256K: return m_btn256K;
    case kScoreVariable: return m_btnVariable;
    case kScoreDisk: return m_btnDisk;
    case kScoreCopy: return m_btnCopy;
    case kScoreAll: break;
    }
    return m_btnAll;
}

}  // namespace velmora
