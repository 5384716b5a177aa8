// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/interval_hint.h"

#include <QCoreApplication>
#include <QLocale>

namespace velmora {

namespace {

// Looks a text up in the context that the QT_TRANSLATE_NOOP marks below give; with a different
// context here the lookup would miss and return the English text.
QString tr(const char* text)
{
    return QCoreApplication::translate("velmora::IntervalHint", text);
}

}  // namespace

QString intervalHint(double figure, int decimals, const QString& unit,
                     const ConfidenceInterval& interval, Repeats repeats)
{
    const QLocale locale;
    const auto shown = [&](double value) { return locale.toString(value, 'f', decimals); };
    // QT_TRANSLATE_NOOP only marks a literal for extraction; the chosen one is translated by tr()
    // at run time.
    const char* text = repeats == Repeats::Rounds
                           ? QT_TRANSLATE_NOOP("velmora::IntervalHint",
                                               "%1 %2, 95 % between %3 and %4 over %5 rounds")
                           : QT_TRANSLATE_NOOP("velmora::IntervalHint",
                                               "%1 %2, 95 % between %3 and %4 over %5 runs");
    // The four texts go in together, filling %1 to %4, and the count then takes %5. The sign in
    // "95 %" has no digit after it, so it stays as it is.
    return tr(text)
        .arg(shown(figure), unit, shown(interval.low), shown(interval.high))
        .arg(interval.runs);
}

QString intervalsNotice(const QStringList& lines, Repeats repeats)
{
    // Without lines there is no heading either.
    if (lines.isEmpty()) return QString();
    const char* heading =
        repeats == Repeats::Rounds
            ? QT_TRANSLATE_NOOP("velmora::IntervalHint",
                                "Each test in rounds shows the average of its last five rounds:")
            : QT_TRANSLATE_NOOP("velmora::IntervalHint",
                                "Each repeated test shows the median of its runs:");
    return tr(heading) + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

}  // namespace velmora
