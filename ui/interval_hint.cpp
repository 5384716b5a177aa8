// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/interval_hint.h"

#include <QCoreApplication>
#include <QLocale>

namespace velmora {

QString intervalHint(double figure, int decimals, const QString& unit,
                     const ConfidenceInterval& interval)
{
    const QLocale locale;
    const auto shown = [&](double value) { return locale.toString(value, 'f', decimals); };
    return QCoreApplication::translate("velmora::IntervalHint",
                                       "%1 %2, 95 % between %3 and %4 over %5 runs")
        .arg(shown(figure), unit, shown(interval.low), shown(interval.high))
        .arg(interval.runs);
}

QString intervalsNotice(const QStringList& lines)
{
    if (lines.isEmpty()) return QString();
    return QCoreApplication::translate("velmora::IntervalHint",
                                       "Each repeated test shows the median of its runs:") +
           QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

}  // namespace velmora
