// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "controls/score_accessible.h"

#include <limits>
#include <mutex>

#include "controls/accessible_event_sink.h"
#include "controls/score_button.h"

namespace velmora {

namespace {

// Answers assistive technology's questions about a score button and tells it of changes.
// installFactory registers the factory with Qt, which then builds a ScoreAccessible for a button
// on request; its answers are read from the button at each call, not cached. Changes go the other
// way: the button stores its new state, then calls notifyChanged, which passes events to send. The
// events live on the caller's stack, so a sink must not keep the pointer after its send returns.
void send(QAccessibleEvent* event, AccessibleEventSink* sink)
{
    if (sink) {
        sink->send(event);
    } else {
        QAccessible::updateAccessibility(event);
    }
}

// Qt asks with the class names up the object's hierarchy until one is answered, so a subclass of
// ScoreButton is matched on its parent's turn; null lets other factories try.
QAccessibleInterface* scoreAccessibleFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String(ScoreButton::staticMetaObject.className())) return nullptr;
    auto* button = qobject_cast<ScoreButton*>(object);
    return button ? new ScoreAccessible(button) : nullptr;
}

}  // namespace

ScoreAccessible::ScoreAccessible(ScoreButton* button)
    : QAccessibleWidget(button, QAccessible::Button)
{
}

ScoreButton* ScoreAccessible::button() const
{
    return static_cast<ScoreButton*>(widget());
}

QString ScoreAccessible::text(QAccessible::Text kind) const
{
    switch (kind) {
    case QAccessible::Name: {
        const QString set = widget()->accessibleName();
        return set.isEmpty() ? button()->caption() : set;
    }
    case QAccessible::Value: return button()->figureText();
    case QAccessible::Description: {
        // The figure, then what the window says of it (its interval over
        // repeated runs, a cache verdict, that it is left from an earlier run).
        const QString said = widget()->accessibleDescription();
        const QString figure = button()->figureText();
        // An interval's words begin with the figure themselves: said once.
        if (said.isEmpty() || figure.isEmpty()) return figure + said;
        // With the figure "730 KB/s", the words "from cache" give "730 KB/s. from cache", while
        // "730 KB/s, +/- 5" is returned as it is.
        return said.startsWith(figure) ? said : figure + QStringLiteral(". ") + said;
    }
    default: return QAccessibleWidget::text(kind);
    }
}

QAccessible::State ScoreAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.pressed = button()->isDown();
    return state;
}

void* ScoreAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The value interface is a second base at its own offset, so the cast must come before the
    // conversion to void*; a plain this would hand out the wrong address.
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QStringList ScoreAccessible::actionNames() const
{
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void ScoreAccessible::doAction(const QString& actionName)
{
    if (actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    if (button()->isEnabled()) button()->click();
}

QVariant ScoreAccessible::currentValue() const
{
    return button()->isBlank() ? QVariant() : QVariant(button()->getValue());
}

QVariant ScoreAccessible::maximumValue() const
{
    return std::numeric_limits<int32_t>::max();
}

QVariant ScoreAccessible::minimumValue() const
{
    return std::numeric_limits<int32_t>::min();
}

void ScoreAccessible::installFactory()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(scoreAccessibleFactory); });
}

void ScoreAccessible::notifyChanged(ScoreButton* button, bool captionChanged,
                                    AccessibleEventSink* sink)
{
    if (captionChanged) {
        QAccessibleEvent name(button, QAccessible::NameChanged);
        send(&name, sink);
        return;
    }
    // The figure text is part of both description and value, so a change of it sends both events.
    QAccessibleEvent description(button, QAccessible::DescriptionChanged);
    send(&description, sink);
    QAccessibleValueChangeEvent value(button, button->isBlank() ? QVariant()
                                                                : QVariant(button->getValue()));
    send(&value, sink);
}

}  // namespace velmora
