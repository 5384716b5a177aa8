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

void Send(QAccessibleEvent* event, AccessibleEventSink* sink)
{
    if (sink) {
        sink->Send(event);
    } else {
        QAccessible::updateAccessibility(event);
    }
}

QAccessibleInterface* ScoreAccessibleFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String(ScoreButton::staticMetaObject.className())) return nullptr;
    auto* button = qobject_cast<ScoreButton*>(object);
    return button ? new ScoreAccessible(button) : nullptr;
}

}  // namespace

ScoreAccessible::ScoreAccessible(ScoreButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

ScoreButton* ScoreAccessible::Button() const
{
    return static_cast<ScoreButton*>(widget());
}

QString ScoreAccessible::text(QAccessible::Text kind) const
{
    switch (kind) {
    case QAccessible::Name: {
        const QString set = widget()->accessibleName();
        return set.isEmpty() ? Button()->Caption() : set;
    }
    case QAccessible::Value:
    case QAccessible::Description:
        return Button()->FigureText();
    default:
        return QAccessibleWidget::text(kind);
    }
}

QAccessible::State ScoreAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.pressed = Button()->isDown();
    return state;
}

void* ScoreAccessible::interface_cast(QAccessible::InterfaceType type)
{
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
    if (Button()->isEnabled()) Button()->click();
}

QVariant ScoreAccessible::currentValue() const
{
    return Button()->IsBlank() ? QVariant() : QVariant(Button()->GetValue());
}

QVariant ScoreAccessible::maximumValue() const
{
    return std::numeric_limits<int32_t>::max();
}

QVariant ScoreAccessible::minimumValue() const
{
    return std::numeric_limits<int32_t>::min();
}

void ScoreAccessible::InstallFactory()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(ScoreAccessibleFactory); });
}

void ScoreAccessible::NotifyChanged(ScoreButton* button, bool captionChanged, AccessibleEventSink* sink)
{
    if (captionChanged) {
        QAccessibleEvent name(button, QAccessible::NameChanged);
        Send(&name, sink);
        return;
    }
    QAccessibleEvent description(button, QAccessible::DescriptionChanged);
    Send(&description, sink);
    QAccessibleValueChangeEvent value(button, button->IsBlank() ? QVariant() : QVariant(button->GetValue()));
    Send(&value, sink);
}

}  // namespace velmora
