// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/depth_dialog.h"

#include <algorithm>

#include <QPainter>

#include "engine/platform/printable_text.h"
#include "res/fonts.h"
#include "res/strings.h"
#include "ui/depth_dialog_tables.h"
#include "ui/size_list.h"

namespace velmora {

namespace {

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The first composite of the table and its members: the tests the window shows.
std::vector<const TestRow*> windowRows(TestTable tests)
{
    std::vector<const TestRow*> rows;
    const auto all = std::find_if(tests.begin(), tests.end(), isComposite);
    if (all == tests.end()) return rows;
    rows.push_back(&*all);
    for (const TestRow& row : tests) {
        if (isMemberOf(row, *all)) rows.push_back(&row);
    }
    return rows;
}

}  // namespace

DepthDialog::DepthDialog(QWidget* parent, DepthDialogOptions options)
    : RunDialog(parent, kDialogWindowFlags, RunOnClose::Stop),
      m_options(options),
      m_btnCopyText(this),
      m_btnSave(this),
      m_btnStop(this),
      m_labelDrive(this),
      m_comboSize(this),
      m_comboSeconds(this)
{
    createScores();
    createControls();
    placeControls();
    connectCommands();
    labelForScreenReaders();
    addHints();
    showBandUnits();
    colourIconButtons();
    if (!m_scores.empty()) m_scores.front().button->setFocus();
}

// A run still going is stopped and waited for (serving its calls) with the
// window hidden.
DepthDialog::~DepthDialog()
{
    endRunBeforeDestruction();
}

// One button per window row and one band per test, in table order.
void DepthDialog::createScores()
{
    for (const TestRow* row : windowRows(m_options.tests)) {
        auto button = std::make_unique<ScoreButton>(this);
        button->setObjectName(QStringLiteral("m_btn") + fromView(row->name));
        int band = -1;
        int slot = 0;
        if (isComposite(*row)) {
            button->setCaption(fromView(row->caption));
        } else {
            button->setCaption(QString::fromLatin1(depthDirectionText(row->depth.direction)));
            if (m_bands.empty() || m_bands.back().test != row->depth.test) addBand(*row);
            band = static_cast<int>(m_bands.size()) - 1;
            slot = m_bands.back().buttons++;
        }
        m_scores.push_back(Score{row, std::move(button), band, slot, std::nullopt});
    }
}

void DepthDialog::addBand(const TestRow& row)
{
    auto label = std::make_unique<QLabel>(fromView(row.depth.test), this);
    label->setObjectName(QStringLiteral("m_band") + fromView(row.depth.testToken));
    m_bands.push_back(Band{row.depth.test, std::move(label), 0});
}

void DepthDialog::createControls()
{
    setWindowTitle(depthDialogTitle());
    setWindowIcon(loadAppIcon());
    setFont(gothicUiFont(9));
    for (Score& score : m_scores) {
        if (score.row->unit == ScoreUnit::None) score.button->setBlank(1);  // ALL shows no figure
    }
    for (Band& band : m_bands) {
        band.label->setAlignment(Qt::AlignCenter);
        band.label->setAutoFillBackground(true);
    }
    setControlsEnabled(true);
    m_btnCopyText.setCaptionIcon(tr("Copy"), loadResourceIcon(kIconCopy, 16));
    m_btnCopyText.setAccessibleName(tr("Copy report"));
    m_btnCopyText.resize(m_btnCopyText.sizeHint());
    m_btnSave.setCaptionIcon(tr("Save"), style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16));
    m_btnSave.setAccessibleName(tr("Save report"));
    m_btnSave.resize(m_btnSave.sizeHint());
    m_btnStop.setCaptionIcon(tr("Stop"), style()->standardIcon(QStyle::SP_BrowserStop).pixmap(16));
    m_btnStop.setAccessibleName(tr("Stop the run"));
    m_btnStop.resize(m_btnStop.sizeHint());
    for (const DepthUnitRow& unit : kDepthUnits) {
        auto radio = std::make_unique<QRadioButton>(tr(unit.text), this);
        radio->setObjectName(QString::fromLatin1(unit.memberName));
        radio->setFocusPolicy(Qt::StrongFocus);  // a tab stop; the arrows move within the group
        m_unitRadios.push_back(std::move(radio));
    }
    m_unitRadios.front()->setChecked(true);
    fillSizeList(m_comboSize, kTestSizes, kDefaultDepthSizeIndex);
    fillSizeList(m_comboSeconds, kDepthSeconds, kDefaultDepthSecondsIndex);
    nameControls();
    setTabOrder();
}

void DepthDialog::nameControls()
{
    setObjectNames({
        {&m_btnCopyText, "m_btnCopyText"},
        {&m_btnSave, "m_btnSave"},
        {&m_btnStop, "m_btnStop"},
        {&m_labelDrive, "m_labelDrive"},
        {&m_comboSize, "m_comboSize"},
        {&m_comboSeconds, "m_comboSeconds"},
    });
}

// The score buttons in table order, the lists, then Copy.
void DepthDialog::setTabOrder()
{
    std::vector<QWidget*> order;
    for (const Score& score : m_scores) order.push_back(score.button.get());
    order.insert(order.end(), {&m_comboSize, &m_comboSeconds, &m_btnCopyText, &m_btnSave, &m_btnStop});
    chainTabOrder(order);
}

// ALL and the test blocks on the left, the lists and radios in the classic
// right-hand column; the window as wide as the classic one and as high as
// its lowest control needs.
void DepthDialog::placeControls()
{
    m_btnCopyText.move(0, 0);
    m_btnSave.move(m_btnCopyText.width(), 0);
    m_btnStop.move(m_btnSave.x() + m_btnSave.width(), 0);
    const int testsBottomPx = placeTests();
    const int columnBottomPx = placeRightColumn(depthButtonYPx(0));
    setFixedSize(kRightColumnXPx + m_comboSize.width() + kClientRightMarginPx,
                 std::max(testsBottomPx, columnBottomPx) + kDepthClientBottomMarginPx);
    const int labelXPx = m_btnStop.x() + m_btnStop.width() + 4;
    m_labelDrive.setGeometry(labelXPx, 0, width() - labelXPx, m_btnCopyText.height());
}

// ALL in the first column; each band over its buttons, two bands to a line.
// Returns the bottom of the lowest button.
int DepthDialog::placeTests()
{
    const auto place = [](QWidget& widget, int column, int columns, int yPx, int heightPx) {
        const int leftPx = scoreButtonXPx(column);
        widget.setGeometry(leftPx, yPx, scoreButtonXPx(column + columns - 1) + kScoreButtonWidthPx - leftPx,
                           heightPx);
    };
    int bottomPx = depthButtonYPx(0) + kScoreButtonHeightPx;
    for (const Score& score : m_scores) {
        const int line = std::max(score.band, 0) / kDepthBlocksPerLine;
        const int column = score.band < 0 ? 0 : depthBlockColumn(score.band % kDepthBlocksPerLine) + score.slot;
        place(*score.button, column, 1, depthButtonYPx(line), kScoreButtonHeightPx);
        bottomPx = std::max(bottomPx, depthButtonYPx(line) + kScoreButtonHeightPx);
    }
    for (size_t i = 0; i < m_bands.size(); ++i) {
        const int band = static_cast<int>(i);
        place(*m_bands[i].label, depthBlockColumn(band % kDepthBlocksPerLine), m_bands[i].buttons,
              depthBandYPx(band / kDepthBlocksPerLine), kDepthBandHeightPx);
    }
    return bottomPx;
}

// The lists one pixel apart, the radios one pixel apart below them; one
// width for all, wide enough for the radios' texts. Returns the column's bottom.
int DepthDialog::placeRightColumn(int topPx)
{
    int columnWidthPx = kListWidthPx;
    for (const auto& radio : m_unitRadios) columnWidthPx = std::max(columnWidthPx, radio->sizeHint().width());
    int yPx = topPx;
    for (QComboBox* list : {&m_comboSize, &m_comboSeconds}) {
        list->setGeometry(kRightColumnXPx, yPx, columnWidthPx, kListHeightPx);
        yPx += kListHeightPx + 1;
    }
    yPx += kDepthRadiosGapPx;
    for (const auto& radio : m_unitRadios) {
        radio->setGeometry(kRightColumnXPx, yPx, columnWidthPx, kRadioHeightPx);
        yPx += kRadioHeightPx + 1;
    }
    return yPx - 1;
}

void DepthDialog::addHints()
{
    m_tip.setBackgroundColor(hintBackgroundColor());
    m_tip.setFrameColor(hintFrameColor());
    m_tip.attachTo(this);
    m_tip.addTool(&m_comboSize, kStringHintSize, hintTextColor(), -1, -1);
    m_tip.addTool(&m_comboSeconds, tr(kHintDepthSeconds), hintTextColor(), -1, -1);
    m_tip.addTool(m_unitRadios.front().get(), tr(kHintMbPerSec), hintTextColor(), -1, -1);
}

void DepthDialog::setDrive(const DriveItem* drive)
{
    m_drive = drive ? std::optional<DriveItem>(*drive) : std::nullopt;
    const std::string shown = drive ? listedPath(drive->itemText()) : std::string();
    m_labelDrive.setText(tr("Drive: %1").arg(QString::fromStdString(shown)));
}

void DepthDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), colours().background);
}

DepthDialog::Score* DepthDialog::scoreOf(ScoreId id)
{
    for (Score& score : m_scores) {
        if (score.row->score == id) return &score;
    }
    return nullptr;
}

const DepthDialog::Score* DepthDialog::scoreOf(ScoreId id) const
{
    return const_cast<DepthDialog*>(this)->scoreOf(id);
}

// An id the window does not show gives ALL.
ScoreButton& DepthDialog::scoreButton(ScoreId id)
{
    Score* score = scoreOf(id);
    return *(score ? score : &m_scores.front())->button;
}

std::optional<DepthFigures> DepthDialog::figuresOf(ScoreId id) const
{
    const Score* score = scoreOf(id);
    return score ? score->figures : std::nullopt;
}

}  // namespace velmora
