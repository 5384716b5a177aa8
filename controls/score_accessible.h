// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The score button as assistive technology sees it: a push button named by
// its caption whose value is the figure it shows, with its unit.

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace velmora {

class AccessibleEventSink;
class ScoreButton;

class ScoreAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ScoreAccessible(ScoreButton* button);

    // Name: the caption. Value and description: the figure with its unit,
    // e.g. "730 KB/s"; empty while the button shows blank cells.
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // The figure as a number; null while blank. Read-only.
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override { return 0; }

    // Makes Qt build this interface for every ScoreButton; the first call counts.
    static void installFactory();
    // Tells assistive technology that the caption, or else the figure, has
    // changed, through `sink`, or Qt's accessibility when it is null. On the
    // button's thread.
    static void notifyChanged(ScoreButton* button, bool captionChanged, AccessibleEventSink* sink);

private:
    ScoreButton* button() const;
};

}  // namespace velmora
