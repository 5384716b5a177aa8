// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "controls/hint_window.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <climits>

#include "controls/tip_placement.h"
#include "res/fonts.h"
#include "res/strings.h"

namespace velmora {

namespace {

// Runs one pop-up for all registered controls. After attachTo installs the application-wide
// filter, events pass through relayEvent to pointerStep, which looks the control up in m_tools,
// copies its text and colour and has showAt place the window and start the waits. When the show
// delay ends, the window appears if the pointer is still over the control; when the display time
// ends, it goes. m_currentTool links these steps: it keeps a repeated enter from restarting the
// waits and tells the delay's end which control to check.
constexpr int kPointerOffsetPx = 10;
// Must equal the opposite insets of kTextInsetPx added up, 5 + 5 = 10 and 2 + 2 = 4: showAt adds
// this to the measured text and paintEvent takes the insets off again, so a smaller value would
// wrap or clip the text.
constexpr QSize kTextPaddingPx(10, 4);
constexpr QMargins kTextInsetPx(5, 2, 5, 2);

bool isHidingClick(const QEvent* event)
{
    const Qt::MouseButton button = static_cast<const QMouseEvent*>(event)->button();
    return button == Qt::LeftButton || button == Qt::RightButton;
}

}  // namespace

// Waits passed in are not owned and must stay valid as long as the window uses them; the callback
// set here captures this window.
HintWindow::HintWindow(HintWindowOptions options)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_waits(options.waits ? options.waits : &m_timerWaits)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    QFont hintFont = gothicUiFont(9);
    hintFont.setWeight(QFont::Normal);
    setFont(fontOfCellHeight(hintFont, kFontCellHeightPx));
    m_waits->setOnEnd([this](TipWaits::Wait wait) { onWaitEnded(wait); });
}

HintWindow::~HintWindow()
{
    if (qApp) qApp->removeEventFilter(this);
}

void HintWindow::attachTo(QWidget* owner)
{
    m_owner = owner;
    if (!owner) return;
    // The flags are passed again because setParent without them would turn the pop-up into a child
    // drawn inside the owner. As a QObject child, the window is deleted with its owner.
    setParent(owner, windowFlags());
    qApp->installEventFilter(this);
}

void HintWindow::addTool(QWidget* tool, int stringId, QColor colour, int displayTimeSec,
                         int showDelayMs)
{
    addTool(tool, loadResourceString(stringId), colour, displayTimeSec, showDelayMs);
}

void HintWindow::addTool(QWidget* tool, const QString& text, QColor colour, int displayTimeSec,
                         int showDelayMs)
{
    if (!tool) return;
    if (!m_tools.contains(tool)) {
        // Connected on first registration only, so registering again adds no second handler. The
        // pointer serves just as a key here; left in the table, it could match a later widget at
        // the same address.
        connect(tool, &QObject::destroyed, this, [this, tool] {
            m_tools.remove(tool);
            if (m_currentTool == tool) m_currentTool = nullptr;
        });
    }
    m_tools.insert(tool, HintRecord{text, colour,
                                    displayTimeSec < 0 ? kDefaultDisplayTimeSec : displayTimeSec,
                                    showDelayMs < 0 ? kDefaultShowDelayMs : showDelayMs});
}

bool HintWindow::eventFilter(QObject* watched, QEvent* event)
{
    relayEvent(watched, event);
    return false;
}

void HintWindow::relayEvent(QObject* receiver, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        if (auto* widget = qobject_cast<QWidget*>(receiver)) {
            const QPoint globalPos = static_cast<QEnterEvent*>(event)->globalPosition().toPoint();
            // The pointer is on the deepest widget under it; its ancestors' enters are not steps.
            if (!widget->childAt(widget->mapFromGlobal(globalPos))) pointerStep(widget, globalPos);
        }
        break;
    case QEvent::Leave:
        // Leaving the current tool puts the pointer on a window that is not it.
        if (receiver == m_currentTool && m_currentTool) pointerStep(nullptr, QCursor::pos());
        break;
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        // m_currentTool stays set, so after a click or key the hint does not return until the
        // pointer has moved off the control and come back.
        if (isHidingClick(event)) hideTip();
        break;
    case QEvent::KeyPress: hideTip(); break;
    case QEvent::EnabledChange:
        if (receiver == m_currentTool && !m_currentTool->isEnabled()) dropCurrentHint();
        break;
    default: break;
    }
}

void HintWindow::pointerStep(QWidget* target, QPoint globalPos)
{
    // No widget has the keyboard focus, for example while another application is active: the step
    // is ignored and the current tool stays as it was.
    if (!QApplication::focusWidget()) return;
    // A disabled control has no hint, as if it were not registered.
    const auto found =
        target && target->isEnabled() ? m_tools.constFind(target) : m_tools.constEnd();
    if (found == m_tools.constEnd()) {
        hideTip();
        m_currentTool = nullptr;
        return;
    }
    if (target == m_currentTool) return;
    if (m_currentTool) hideTip();
    // Set before showAt, which measures m_hintText to size the window.
    m_textColour = found->colour;
    m_hintText = found->text;
    showAt(globalPos.x() + kPointerOffsetPx, globalPos.y() + kPointerOffsetPx,
           found->displayTimeSec, found->showDelayMs);
    m_currentTool = target;
}

void HintWindow::showAt(int x, int y, int displayTimeSec, int showDelayMs)
{
    const QSize textSize = QFontMetrics(font()).size(0, m_hintText);
    setGeometry(placeFor(QPoint(x, y), textSize + kTextPaddingPx));
    update();

    m_waits->stop(TipWaits::kDisplayTime);
    if (displayTimeSec > 0) {
        // Multiplied as long long and capped, since 3,000,000 s would be 3,000,000,000 ms, beyond
        // INT_MAX. This wait runs alongside the show delay, so 5 s and 500 ms leave the hint
        // visible for about 4.5 s.
        m_waits->start(TipWaits::kDisplayTime,
                       static_cast<int>(std::min<long long>(displayTimeSec * 1000LL, INT_MAX)));
    }
    m_waits->stop(TipWaits::kShowDelay);
    if (showDelayMs > 0) m_waits->start(TipWaits::kShowDelay, showDelayMs);
}

// On the screen under the point.
QRect HintWindow::placeFor(QPoint point, QSize size) const
{
    // Null when the point lies on no screen, which the pointer offset can cause at an edge; the
    // owner's screen, then the primary one, take over.
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen && m_owner) screen = m_owner->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return placeHintBox(point, size,
                        screen ? screen->geometry() : QRect(0, 0, INT_MAX / 2, INT_MAX / 2));
}

// A hint still waiting to show goes too: it would show beside a control the
// pointer has left.
void HintWindow::hideTip()
{
    m_waits->stop(TipWaits::kDisplayTime);
    m_waits->stop(TipWaits::kShowDelay);
    if (isVisible()) hide();
}

void HintWindow::onWaitEnded(TipWaits::Wait wait)
{
    if (wait == TipWaits::kShowDelay) {
        onShowDelayEnded();
    } else {
        onDisplayTimeEnded();
    }
}

void HintWindow::onDisplayTimeEnded()
{
    stopAndHide();
}

void HintWindow::stopAndHide()
{
    m_waits->stop(TipWaits::kDisplayTime);
    m_waits->stop(TipWaits::kShowDelay);
    hide();
}

// The current tool was disabled: its hint goes, shown or still waiting, and
// entering the tool once it is enabled again schedules it afresh.
void HintWindow::dropCurrentHint()
{
    stopAndHide();
    m_currentTool = nullptr;
}

// Shows the hint only while the pointer is over its control, inside the owner.
void HintWindow::onShowDelayEnded()
{
    m_waits->stop(TipWaits::kShowDelay);
    if (m_hintText.isEmpty() || !isOverCurrentTool(QCursor::pos())) return;
    show();
}

bool HintWindow::isOverCurrentTool(QPoint globalPos) const
{
    // Null over another application's window. A child of the current tool counts as the tool, and
    // isAncestorOf holds only within one window, so a control in a separate dialog is refused.
    QWidget* under = QApplication::widgetAt(globalPos);
    if (!under || !m_owner || !m_currentTool || !m_currentTool->isEnabled()) return false;
    return m_owner->isAncestorOf(under) &&
           (under == m_currentTool || m_currentTool->isAncestorOf(under));
}

HintWindow::State HintWindow::currentState() const
{
    return State{m_currentTool,
                 m_hintText,
                 m_textColour,
                 m_waits->isActive(TipWaits::kDisplayTime),
                 m_waits->lengthMs(TipWaits::kDisplayTime),
                 m_waits->isActive(TipWaits::kShowDelay),
                 m_waits->lengthMs(TipWaits::kShowDelay)};
}

void HintWindow::paintEvent(QPaintEvent*)
{
    if (m_hintText.isEmpty()) return;
    QPainter painter(this);
    const QRect box = rect();
    painter.fillRect(box, m_backgroundColour);
    painter.setPen(m_frameColour);
    // A one-pixel outline covers one column and row more than its rectangle, so a box 90 wide is
    // drawn as 89 to keep its right edge inside.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(m_textColour);
    painter.drawText(box.marginsRemoved(kTextInsetPx),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_hintText);
}

}  // namespace velmora
