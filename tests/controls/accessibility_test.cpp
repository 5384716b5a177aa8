// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <vector>

#include "controls/accessible_event_sink.h"
#include "controls/icon_button.h"
#include "controls/score_button.h"

namespace velmora::test {
namespace {

// Checks what a screen reader gets from the score and icon buttons, both when it asks and when it
// is told. The reading tests fetch a widget's interface through accessible() and compare its name,
// value, description, role and state with what the setters were given. The announcement tests hand
// the button an EventLog as its event sink, so the events a setter raises can be compared in
// order. Entries pile up across setter calls, which is why those tests clear the log between
// steps. A widget without an interface makes accessible() throw, so no test goes on with a null
// pointer.
QAccessibleInterface* accessible(QWidget& widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&widget);
    if (!iface) throw std::runtime_error("no accessible interface");
    return iface;
}

struct ReadingCase {
    const char* caption;
    const char* unit;
    int32_t value;
    bool blank;
    const char* expected;  // caption ": " figure, or the caption alone
};

// What a screen reader reads for a score button: the caption, then the figure
// with its unit; a blank button has no figure.
TEST(ScoreButtonAccessible, ReadsCaptionAndFigureWithUnit)
{
    // The rows cover a zero, which is still read as a figure, an empty unit, which must leave no
    // trailing space after 99, and a blank button, whose 1234 must stay unread.
    const ReadingCase cases[] = {
        {"Read", "KB/s", 730, false, "Read: 730 KB/s"},
        {"2K", "operations per minute", 600, false, "2K: 600 operations per minute"},
        {"Copy", "KB/s", 0, false, "Copy: 0 KB/s"},
        {"ALL", "", 1234, true, "ALL"},
        {"ReadWrite", "", 99, false, "ReadWrite: 99"},
        {"Random Write", "KB/s", 123456789, false, "Random Write: 123456789 KB/s"},
    };
    for (const ReadingCase& c : cases) {
        ScoreButton button;
        button.setCaption(QString::fromUtf8(c.caption));
        button.setUnitText(QString::fromUtf8(c.unit));
        button.setBlank(c.blank ? 1 : 0);
        button.setValue(c.value);

        QAccessibleInterface* iface = accessible(button);
        EXPECT_EQ(iface->role(), QAccessible::Button) << c.caption;
        const QString name = iface->text(QAccessible::Name);
        const QString value = iface->text(QAccessible::Value);
        // Joins the parts the way the table spells them: "2K" and "600 operations per minute"
        // become "2K: 600 operations per minute". An empty value drops the separator too.
        const QString read = value.isEmpty() ? name : name + QStringLiteral(": ") + value;
        EXPECT_EQ(read.toStdString(), c.expected);
        EXPECT_EQ(iface->text(QAccessible::Description), value) << c.caption;

        QAccessibleValueInterface* numeric = iface->valueInterface();
        ASSERT_NE(numeric, nullptr);
        // A blank button must give an invalid variant, not a zero: toInt() would turn both into 0,
        // and blank could not be told from a real 0.
        if (c.blank) {
            EXPECT_FALSE(numeric->currentValue().isValid()) << c.caption;
        } else {
            EXPECT_EQ(numeric->currentValue().toInt(), c.value) << c.caption;
        }
    }
}

TEST(ScoreButtonAccessible, FollowsCaptionUnitAndValueChanges)
{
    ScoreButton button;
    // This one interface is kept through all the changes below, so its texts have to follow the
    // button's state at the time of each query.
    QAccessibleInterface* iface = accessible(button);
    EXPECT_EQ(iface->text(QAccessible::Name), QString());
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("0"));

    button.setCaption(QStringLiteral("32K"));
    button.setUnitText(QStringLiteral("operations per minute"));
    button.setValue(2400);
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("2400 operations per minute"));
    button.setUnitText(QStringLiteral("KB/s"));
    button.setValue(1280);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("32K"));
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("1280 KB/s"));
}

TEST(ScoreButtonAccessible, PressActionClicksOnlyAnEnabledButton)
{
    ScoreButton button;
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    QAccessibleActionInterface* actions = accessible(button)->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 1);
    button.setEnabled(false);
    // The count has to stay at 1: the press on the disabled button adds no click.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(accessible(button)->state().disabled);
}

// Records the accessibility events of the score buttons it is given to.
class EventLog : public AccessibleEventSink {
public:
    struct Entry {
        QAccessible::Event type;
        QObject* object;
        QVariant value;
    };

    void send(QAccessibleEvent* event) override
    {
        QVariant value;
        if (event->type() == QAccessible::ValueChanged) {
            // The cast holds only for ValueChanged events; for other types the logged value stays
            // an invalid variant.
            value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
        }
        // Copies the fields instead of keeping the pointer, so an entry does not depend on the
        // event outliving this call.
        m_entries.push_back({event->type(), event->object(), value});
    }

    std::vector<QAccessible::Event> typesFor(QObject* object) const
    {
        std::vector<QAccessible::Event> types;
        for (const Entry& entry : m_entries) {
            if (entry.object == object) types.push_back(entry.type);
        }
        return types;
    }
    const std::vector<Entry>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
};

using Types = std::vector<QAccessible::Event>;

TEST(ScoreButtonAccessible, ChangesAreAnnounced)
{
    EventLog log;
    // The log is declared before the button, so it is destroyed after it and the button's sink
    // pointer stays valid throughout.
    ScoreButton button(nullptr, {&log});

    button.setCaption(QStringLiteral("Read"));
    EXPECT_EQ(log.typesFor(&button), Types{QAccessible::NameChanged});

    log.clear();
    button.setValue(730);
    // The vectors are compared in order, so the description event has to come before the value
    // event.
    EXPECT_EQ(log.typesFor(&button),
              (Types{QAccessible::DescriptionChanged, QAccessible::ValueChanged}));
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries().back().value.toInt(), 730);

    log.clear();
    button.setUnitText(QStringLiteral("KB/s"));
    // The number is still 730, but the unit is part of the text that is read, so both events are
    // due again.
    EXPECT_EQ(log.typesFor(&button),
              (Types{QAccessible::DescriptionChanged, QAccessible::ValueChanged}));

    log.clear();
    button.setPair(1, 2);
    EXPECT_EQ(log.typesFor(&button), Types{}) << "the pair is not read out";
}

TEST(ScoreButtonAccessible, BlankButtonAnnouncesNoFigure)
{
    EventLog log;
    ScoreButton button(nullptr, {&log});
    button.setBlank(1);
    EXPECT_EQ(log.typesFor(&button),
              (Types{QAccessible::DescriptionChanged, QAccessible::ValueChanged}));
    EXPECT_FALSE(log.entries().back().value.isValid());

    log.clear();
    button.setValue(5000);
    EXPECT_EQ(log.typesFor(&button), Types{}) << "a blank button's reading does not change";
}

TEST(IconButtonAccessible, NamedByItsCaption)
{
    IconButton button;
    button.setCaptionIcon(QStringLiteral("Print"), QPixmap());
    EXPECT_EQ(accessible(button)->text(QAccessible::Name), QStringLiteral("Print"));
    EXPECT_EQ(accessible(button)->role(), QAccessible::Button);

    button.setCaptionIcon(QString(), QPixmap());
    EXPECT_EQ(accessible(button)->text(QAccessible::Name), QString());
}

}  // namespace
}  // namespace velmora::test
