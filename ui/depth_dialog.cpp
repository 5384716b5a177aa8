// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/depth_dialog.h"

#include <algorithm>
#include <numeric>
#include <tuple>

#include <QPainter>

#include "engine/platform/printable_text.h"
#include "kinds/depth/depth_kind.h"
#include "res/fonts.h"
#include "res/strings.h"
#include "ui/depth_dialog_tables.h"
#include "ui/size_list.h"
#include "ui/window_keys.h"

namespace velmora {

namespace {

// Builds the queue-depth window from a test table and lays it out for the chosen preset. The
// constructor makes one button per row and one band per test; after that they are only shown,
// hidden and moved, so figures survive a change of preset. Each score refers to its band by index,
// and bandShown decides from the preset's group both what placeTests shows and what shownMask
// reports. placeControls fixes the tests and the right column and stores their bottom in
// m_testsBottomPx, from which placeAroundTests sets the rest, again at each resize.
QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The first composite of the table and every queue-depth row after it: the
// rows the window has buttons for, whichever preset shows them.
std::vector<const TestRow*> windowRows(TestTable tests)
{
    std::vector<const TestRow*> rows;
    const auto all = std::find_if(tests.begin(), tests.end(), isComposite);
    // Without a composite the window has no buttons at all, which is why the constructor checks
    // m_scores before setting the focus.
    if (all == tests.end()) return rows;
    // The composite goes in first wherever it stands in the table, so m_scores.front() is ALL. The
    // pointers lead into the table, which must outlive the window.
    rows.push_back(&*all);
    for (const TestRow& row : tests) {
        if (row.kind == TestKind::Depth) rows.push_back(&row);
    }
    return rows;
}

}  // namespace

// The order of the calls matters. createControls walks the scores to blank ALL and to chain the
// tab order, so they are made first; placeControls measures captions and list texts, so these must
// be filled in; and resize needs the m_testsBottomPx that placeControls computes.
DepthDialog::DepthDialog(QWidget* parent, DepthDialogOptions options)
    : RunDialog(parent, kOwnWindowFlags, RunOnClose::Stop),
      m_options(std::move(options)),
      m_btnCopyText(this),
      m_btnSave(this),
      m_btnSaveImage(this),
      m_btnStop(this),
      m_btnSustained(this),
      m_btnHistory(this),
      m_labelDrive(this),
      m_comboDrive(this),
      m_bandMix(this),
      m_comboSize(this),
      m_comboSeconds(this),
      m_comboRuns(this),
      m_comboPreset(this),
      m_comboMix(this),
      m_progress(this),
      m_labelUnits(this),
      m_chart(this)
{
    createScores();
    createControls();
    placeControls();
    resize(std::max(width(), kDepthWindowWidthPx), m_testsBottomPx + kDepthChartRoomPx);
    // Connected only after the lists are filled, so the index changes made by the filling do not
    // run the commands.
    connectCommands();
    labelForScreenReaders();
    addHints();
    showBandUnits();
    colourIconButtons();
    showChart();
    if (!m_scores.empty()) m_scores.front().button->setFocus();
}

// A run still going is stopped and waited for (serving its calls) with the
// window hidden.
DepthDialog::~DepthDialog()
{
    // Done here and not left to the base class, whose destructor runs when this class's members
    // are already gone.
    endRunBeforeDestruction();
}

// One button per window row and one band per test, in table order.
void DepthDialog::createScores()
{
    for (const TestRow* row : windowRows(m_options.tests)) {
        auto button = std::make_unique<ScoreButton>(this);
        button->setObjectName(QStringLiteral("m_btn") + fromView(row->name));
        // ALL keeps -1, which bandShown and placeTests both take as having no band.
        int band = -1;
        if (isComposite(*row)) {
            button->setCaption(fromView(row->caption));
        } else {
            const bool mix = row->depth.direction == DepthDirection::Mix;
            // Read and Write buttons stand under a band that names their test, so the direction is
            // enough. Mix buttons share one band and must name the test themselves.
            button->setCaption(mix ? fromView(row->depth.test)
                                   : QString::fromLatin1(depthDirectionText(row->depth.direction)));
            // Rows of one test share a band: if its Read row made band 0, its Write row finds band
            // 0 again.
            const auto same = std::find_if(m_bands.begin(), m_bands.end(), [&](const Band& b) {
                return b.test == row->depth.test;
            });
            // For a new test this is m_bands.size(), just the index addBand then fills: with two
            // bands, 2. It is worked out before addBand, whose push_back may invalidate the
            // iterator.
            band = static_cast<int>(same - m_bands.begin());
            if (same == m_bands.end()) addBand(*row);
            // Only Read and Write rows add their groups, so a Mix button is shown with the presets
            // that show its test's other buttons.
            if (!mix) m_bands[static_cast<size_t>(band)].groups |= row->groups;
        }
        m_scores.push_back(Score{row, std::move(button), band});
    }
}

void DepthDialog::addBand(const TestRow& row)
{
    auto label = std::make_unique<QLabel>(fromView(row.depth.test), this);
    label->setObjectName(QStringLiteral("m_band") + fromView(row.depth.testToken));
    // The band keeps a pointer to the spec of the first row seen for its test, and
    // bandsInShownOrder sorts by it.
    m_bands.push_back(Band{row.depth.test, &row.depth, std::move(label)});
}

void DepthDialog::createControls()
{
    setWindowTitle(depthDialogTitle());
    setWindowIcon(loadAppIcon());
    setFont(gothicUiFont(9));
    for (Score& score : m_scores) {
        if (score.row->unit == ScoreUnit::None) score.button->setBlank(1);  // ALL shows no figure
    }
    for (QLabel* band : bandLabels()) {
        band->setAlignment(Qt::AlignCenter);
        band->setAutoFillBackground(true);
    }
    setControlsEnabled(true);
    m_btnCopyText.setCaptionIcon(tr("Copy"), loadResourceIcon(kIconCopy, 16));
    m_btnCopyText.setAccessibleName(tr("Copy report"));
    // Sized once caption and icon are set, since placeControls and placeAroundTests add up these
    // widths.
    m_btnCopyText.resize(m_btnCopyText.sizeHint());
    m_btnSave.setCaptionIcon(tr("Save"),
                             style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16));
    m_btnSave.setAccessibleName(tr("Save report"));
    m_btnSave.resize(m_btnSave.sizeHint());
    m_btnSaveImage.setCaptionIcon(tr("Save Image"),
                                  style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16));
    m_btnSaveImage.setAccessibleName(tr("Save the chart as a picture"));
    m_btnSaveImage.resize(m_btnSaveImage.sizeHint());
    m_btnStop.setCaptionIcon(tr("Stop"), style()->standardIcon(QStyle::SP_BrowserStop).pixmap(16));
    m_btnStop.setAccessibleName(tr("Stop the run"));
    m_btnStop.resize(m_btnStop.sizeHint());
    m_btnSustained.setCaptionIcon(tr("Sustained"), loadResourceIcon(kIconDepth, 16));
    m_btnSustained.setAccessibleName(tr("Sustained write"));
    m_btnSustained.resize(m_btnSustained.sizeHint());
    m_btnHistory.setCaptionIcon(
        tr("History"), style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16));
    m_btnHistory.setAccessibleName(tr("History of runs"));
    m_btnHistory.resize(m_btnHistory.sizeHint());
    for (const DepthUnitRow& unit : kDepthUnits) {
        auto radio = std::make_unique<QRadioButton>(tr(unit.text), this);
        radio->setObjectName(QString::fromLatin1(unit.memberName));
        radio->setFocusPolicy(Qt::StrongFocus);  // a tab stop; the arrows move within the group
        m_unitRadios.push_back(std::move(radio));
    }
    // Radio buttons with the same parent exclude one another, so checking the first is enough to
    // begin with one unit chosen.
    m_unitRadios.front()->setChecked(true);
    const DepthWindowSettings lists = depthWindowSettings();
    fillSettingList(m_comboSize, lists.size);
    fillSettingList(m_comboSeconds, lists.seconds);
    // Both ends of the range are offered, and each entry carries its count as data, so nothing has
    // to be read back from the translated text.
    for (uint32_t runs = lists.runs.range.lowest; runs <= lists.runs.range.highest; ++runs)
        m_comboRuns.addItem(runs == 1 ? tr("1 run") : tr("%1 runs").arg(runs),
                            QVariant::fromValue(runs));
    // This entry and the two after it carry marker values in the same place as the counts, so code
    // that reads the list must tell them apart from a number of runs.
    m_comboRuns.addItem(tr("Until ±%1 %").arg(kDefaultStablePercent),
                        QVariant::fromValue(kRunsUntilStable));
    m_comboRuns.addItem(tr("Steady state"), QVariant::fromValue(kRunsSteadyState));
    m_comboRuns.addItem(tr("Preconditioned"), QVariant::fromValue(kRunsSteadyPreconditioned));
    // Added in table order without data: bandShown uses the list's index directly as an index into
    // kDepthPresets.
    for (const DepthPreset& preset : kDepthPresets) m_comboPreset.addItem(tr(preset.text));
    fillSettingList(m_comboMix, lists.mix);
    m_labelDrive.setText(tr("Drive:"));
    m_labelDrive.setBuddy(&m_comboDrive);
    m_comboDrive.offerOtherFolder();
    m_labelUnits.setText(tr(kDepthUnitsLine));
    m_labelUnits.setWordWrap(true);
    m_chart.setAccessibleName(tr("Chart: MB/s and p99 latency of each test of the latest run"));
    m_chart.setMinimumHeight(kDepthChartMinPx);
    nameControls();
    setTabOrder();
}

void DepthDialog::nameControls()
{
    setObjectNames({
        {&m_btnCopyText, "m_btnCopyText"},
        {&m_btnSave, "m_btnSave"},
        {&m_btnSaveImage, "m_btnSaveImage"},
        {&m_btnStop, "m_btnStop"},
        {&m_btnSustained, "m_btnSustained"},
        {&m_btnHistory, "m_btnHistory"},
        {&m_labelDrive, "m_labelDrive"},
        {&m_comboDrive, "m_comboDrive"},
        {&m_bandMix, "m_bandMix"},
        {&m_comboSize, "m_comboSize"},
        {&m_comboSeconds, "m_comboSeconds"},
        {&m_comboRuns, "m_comboRuns"},
        {&m_comboPreset, "m_comboPreset"},
        {&m_comboMix, "m_comboMix"},
        {&m_progress, "m_progress"},
        {&m_labelUnits, "m_labelUnits"},
        {&m_chart, "m_chart"},
    });
}

// The score buttons as they stand, Mix row last, the lists, then Copy, Save
// and Stop; the tests a preset hides are passed over.
void DepthDialog::setTabOrder()
{
    std::vector<QWidget*> order;
    // The first pass takes ALL with the Read and Write buttons, the second only the Mix buttons.
    // Hidden buttons are chained too, so a change of preset needs no new chain.
    for (const bool mix : {false, true}) {
        for (const Score& score : m_scores) {
            const bool composite = isComposite(*score.row);
            if (composite ? !mix : (score.row->depth.direction == DepthDirection::Mix) == mix)
                order.push_back(score.button.get());
        }
    }
    order.insert(order.end(), {&m_comboSize, &m_comboSeconds, &m_comboRuns, &m_comboPreset,
                               &m_comboMix, &m_comboDrive, &m_btnCopyText, &m_btnSave,
                               &m_btnSaveImage, &m_btnStop, &m_btnSustained, &m_btnHistory});
    chainTabOrder(order);
}

// ALL and the test blocks on the left, the lists and radios in the classic
// right-hand column; the window at least as wide as the classic one and as
// high as its lowest control needs with room for the chart.
void DepthDialog::placeControls()
{
    // Tests and right column both start at the first button line; the lower of the two ends
    // decides where the rest begins.
    const int testsBottomPx = placeTests();
    const int columnBottomPx = placeRightColumn(depthButtonYPx(0));
    m_testsBottomPx = std::max(testsBottomPx, columnBottomPx);
    int rowPx = 0;
    for (IconButton* button :
         {&m_btnCopyText, &m_btnSave, &m_btnSaveImage, &m_btnStop, &m_btnSustained, &m_btnHistory})
        rowPx += button->width();
    // Reads the list width that placeRightColumn has just set, so it must come after that call.
    const int blockPx = kRightColumnXPx + m_comboSize.width() + kClientRightMarginPx;
    // Wide enough for the right column and also for the button row with a usable drive list beside
    // it.
    setMinimumSize(std::max(blockPx, rowPx + kDepthDriveMinPx),
                   m_testsBottomPx + kDepthChartMinPx + kDepthUnderTestsPx);
    // Called directly, because a new preset can move the tests' bottom without the window changing
    // size.
    placeAroundTests();
}

void DepthDialog::resizeEvent(QResizeEvent* event)
{
    RunDialog::resizeEvent(event);
    // The tests and the right column do not depend on the window's size, so only what lies around
    // them moves.
    placeAroundTests();
}

void DepthDialog::placeAroundTests()
{
    int x = 0;
    for (IconButton* button : {&m_btnCopyText, &m_btnSave, &m_btnSaveImage, &m_btnStop,
                               &m_btnSustained, &m_btnHistory}) {
        button->move(x, 0);
        x += button->width();
    }
    const int barPx = m_btnCopyText.height();
    m_labelDrive.setGeometry(x + 6, 0, m_labelDrive.sizeHint().width(), barPx);
    // QRect::right() is the last pixel inside: a label from 400 with a width of 40 ends at 439, so
    // the list starts at 443 with three pixels between.
    const int listX = m_labelDrive.geometry().right() + 4;
    // At least 40 pixels wide, so that a narrow window cannot give the list a negative width.
    m_comboDrive.setGeometry(listX, (barPx - kListHeightPx) / 2,
                             std::max(width() - kClientRightMarginPx - listX, 40), kListHeightPx);
    const int left = scoreButtonXPx(0);
    const int innerPx = width() - left - kClientRightMarginPx;
    int y = m_testsBottomPx + 8;
    m_progress.setGeometry(left, y, innerPx, kDepthProgressPx);
    y += kDepthProgressPx + 4;
    // The line wraps, so its height follows from the width; a narrower window may push the chart
    // down.
    const int unitsPx = m_labelUnits.heightForWidth(innerPx);
    m_labelUnits.setGeometry(left, y, innerPx, unitsPx);
    y += unitsPx + 4;
    // Takes the height that is left less an 8 pixel margin, but no less than the minimum, even
    // when the wrapped units line leaves less.
    m_chart.setGeometry(left, y, innerPx, std::max(height() - y - 8, kDepthChartMinPx));
}

// The sequential tests before the random ones, larger blocks first, then
// more transfers in flight: SEQ1M Q8T1, SEQ128K Q32T1, RND4K Q32T16, RND4K Q1T1.
std::vector<size_t> DepthDialog::bandsInShownOrder() const
{
    // Sorts indices and leaves m_bands as it is, since each score holds its band's index.
    std::vector<size_t> order(m_bands.size());
    std::iota(order.begin(), order.end(), 0);
    const auto key = [this](size_t band) {
        const DepthSpec& spec = *m_bands[band].spec;
        // Tuples compare part by part and false sorts before true, so sequential tests come first.
        // The negative signs put larger values first: of two RND4K tests, Q32T16 gives -512 and
        // Q1T1 gives -1, so Q32T16 leads.
        return std::tuple(spec.pattern != DepthPattern::Sequential,
                          -static_cast<int64_t>(spec.blockBytes),
                          -static_cast<int64_t>(spec.queueDepth) * spec.threads);
    };
    // Stable, so tests with equal keys keep the table's order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return key(a) < key(b); });
    return order;
}

bool DepthDialog::bandShown(int band) const
{
    // A list with no choice has index -1, which is taken as the first preset.
    const int preset = std::max(m_comboPreset.currentIndex(), 0);
    // A negative band gives false, so callers have to treat ALL on their own.
    return band >= 0 &&
           (m_bands[static_cast<size_t>(band)].groups & kDepthPresets[preset].group) != 0;
}

// ALL in the first column; the preset's tests each a band over its Read and
// Write buttons, two to a line; the Mix row under them, four to a line, under
// one band. The rest is hidden. Returns the bottom of the lowest button.
int DepthDialog::placeTests()
{
    // The width runs from the first column's left edge to the last column's right edge, so a band
    // over two buttons covers the gap between them too.
    const auto place = [](QWidget& widget, int column, int columns, int yPx, int heightPx) {
        const int leftPx = scoreButtonXPx(column);
        widget.setGeometry(leftPx, yPx,
                           scoreButtonXPx(column + columns - 1) + kScoreButtonWidthPx - leftPx,
                           heightPx);
    };
    // Hidden bands take no place: with the second of three hidden, the places are 0, -1 and 1, and
    // the blocks close up.
    std::vector<int> shownPlace(m_bands.size(), -1);  // each band's place among the shown ones
    int shown = 0;
    for (size_t band : bandsInShownOrder()) {
        const bool visible = bandShown(static_cast<int>(band));
        m_bands[band].label->setVisible(visible);
        if (!visible) continue;
        shownPlace[band] = shown;
        place(*m_bands[band].label, depthBlockColumn(shown % kDepthBlocksPerLine), 2,
              depthBandYPx(shown / kDepthBlocksPerLine), kDepthBandHeightPx);
        ++shown;
    }
    const int mixLine = (shown + kDepthBlocksPerLine - 1) / kDepthBlocksPerLine;
    int mixButtons = 0;
    // Starts from ALL's own bottom, which holds even if the preset shows no test.
    int bottomPx = depthButtonYPx(0) + kScoreButtonHeightPx;
    for (const Score& score : m_scores) {
        // A Mix button takes its place from its test's band, so the Mix row follows the order of
        // the blocks above.
        const int at = score.band < 0 ? -1 : shownPlace[static_cast<size_t>(score.band)];
        score.button->setVisible(score.band < 0 || at >= 0);
        if (score.band >= 0 && at < 0) continue;
        int line = 0;
        int column = 0;
        if (score.band < 0) {
            // ALL: the first column of the first line
        } else if (score.row->depth.direction == DepthDirection::Mix) {
            line = mixLine + at / kDepthMixButtonsPerLine;
            // Column 0 is left to ALL. With four to a line, place 4 goes to column 1 of the next
            // line.
            column = 1 + at % kDepthMixButtonsPerLine;
            // Counts up to the rightmost column in use, so the Mix band also spans a place whose
            // test has no Mix button. At place 4 it stays at four.
            mixButtons = std::max(mixButtons, std::min(at + 1, kDepthMixButtonsPerLine));
        } else {
            line = at / kDepthBlocksPerLine;
            // The comparison adds 1 for Write, which puts it just right of its Read button.
            column = depthBlockColumn(at % kDepthBlocksPerLine) +
                     (score.row->depth.direction == DepthDirection::Write);
        }
        place(*score.button, column, 1, depthButtonYPx(line), kScoreButtonHeightPx);
        bottomPx = std::max(bottomPx, depthButtonYPx(line) + kScoreButtonHeightPx);
    }
    m_bandMix.setVisible(mixButtons > 0);
    if (mixButtons > 0) place(m_bandMix, 1, mixButtons, depthBandYPx(mixLine), kDepthBandHeightPx);
    return bottomPx;
}

// The lists one pixel apart, the radios one pixel apart below them; one
// width for all, wide enough for the radios' texts, the lists as wide as the
// runs list's ways of repeating need. Returns the column's bottom.
int DepthDialog::placeRightColumn(int topPx)
{
    int columnWidthPx = kListWidthPx;
    for (const auto& radio : m_unitRadios)
        columnWidthPx = std::max(columnWidthPx, radio->sizeHint().width());
    // The lists may come out wider than the radios; placeControls takes this width from
    // m_comboSize for the window's minimum.
    const int listWidthPx = std::max(columnWidthPx, m_comboRuns.sizeHint().width());
    int yPx = topPx;
    for (QComboBox* list :
         {&m_comboSize, &m_comboSeconds, &m_comboRuns, &m_comboPreset, &m_comboMix}) {
        list->setGeometry(kRightColumnXPx, yPx, listWidthPx, kListHeightPx);
        yPx += kListHeightPx + 1;
    }
    yPx += kDepthRadiosGapPx;
    for (const auto& radio : m_unitRadios) {
        radio->setGeometry(kRightColumnXPx, yPx, columnWidthPx, kRadioHeightPx);
        yPx += kRadioHeightPx + 1;
    }
    // Each step adds one pixel of gap, and the one after the last radio is taken off again.
    return yPx - 1;
}

// Another preset shows its tests in the same places; figures measured stay
// with their buttons.
void DepthDialog::onPresetChosen()
{
    // Comes first, as it shows and hides the buttons by the new index and may change the window's
    // minimum size.
    placeControls();
    showChart();
    update();
}

uint32_t DepthDialog::shownMask() const
{
    // Joins the bits of the Read, Write and Mix rows on show: bits 1 and 4 give 5. The composite
    // is left out, as it has no band of its own.
    uint32_t mask = 0;
    for (const Score& score : m_scores) {
        if (!isComposite(*score.row) && bandShown(score.band)) mask |= score.row->maskBit;
    }
    return mask;
}

void DepthDialog::addHints()
{
    m_tip.setBackgroundColor(hintBackgroundColor());
    m_tip.setFrameColor(hintFrameColor());
    m_tip.attachTo(this);
    m_tip.addTool(&m_comboSize, kStringHintSize, hintTextColor(), -1, -1);
    m_tip.addTool(&m_comboSeconds, tr(kHintDepthSeconds), hintTextColor(), -1, -1);
    m_tip.addTool(&m_comboRuns, tr(kHintDepthRuns), hintTextColor(), -1, -1);
    m_tip.addTool(&m_comboPreset, tr(kHintDepthPreset), hintTextColor(), -1, -1);
    m_tip.addTool(&m_comboMix, tr(kHintDepthMix), hintTextColor(), -1, -1);
    m_tip.addTool(m_unitRadios.front().get(), tr(kHintMbPerSec), hintTextColor(), -1, -1);
}

std::vector<QLabel*> DepthDialog::bandLabels()
{
    // The Mix band belongs to no single test and so is not in m_bands; it is added here to be
    // styled with the others.
    std::vector<QLabel*> labels{&m_bandMix};
    for (Band& band : m_bands) labels.push_back(band.label.get());
    return labels;
}

void DepthDialog::setDrives(const std::vector<DriveItem>& drives, const DriveItem* current)
{
    m_comboDrive.setDrives(drives, -1);
    // Matched by root path and not by pointer, so current need not point into drives. Null leaves
    // nothing chosen.
    m_comboDrive.setCurrentIndex(current ? m_comboDrive.indexOf(current->rootPath) : -1);
    // A root path that is not in the list, such as a folder, is added as an entry of its own.
    if (current && m_comboDrive.currentIndex() < 0) m_comboDrive.addFolder(current->rootPath);
}

void DepthDialog::setDrive(const DriveItem* drive)
{
    // Null gives an empty list with nothing chosen.
    setDrives(drive ? std::vector<DriveItem>{*drive} : std::vector<DriveItem>{}, drive);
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
    // The lookup changes nothing, and its result leaves here as a pointer to const again.
    return const_cast<DepthDialog*>(this)->scoreOf(id);
}

// An id the window does not show gives ALL.
ScoreButton& DepthDialog::scoreButton(ScoreId id)
{
    // Falling back to the first score needs a table with a composite; with no scores there is no
    // first one.
    Score* score = scoreOf(id);
    return *(score ? score : &m_scores.front())->button;
}

std::optional<DepthFigures> DepthDialog::figuresOf(ScoreId id) const
{
    // Empty both for an id without a button and for a test that has no figures yet.
    const Score* score = scoreOf(id);
    return score ? score->figures : std::nullopt;
}

}  // namespace velmora
