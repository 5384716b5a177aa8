// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A repeated test's figure as the windows' hints, screen readers and the box
// after a run give it: "1,812 MB/s, 95 % between 1,790 and 1,835 over 5
// runs", in the window's language and locale.

#include <QString>
#include <QStringList>

#include "engine/run/confidence_interval.h"

namespace velmora {

// What a test was repeated in: runs, whose median it shows, or steady-state
// rounds, whose last five it shows the average of.
enum class Repeats { Runs, Rounds };

QString intervalHint(double figure, int decimals, const QString& unit,
                     const ConfidenceInterval& interval, Repeats repeats = Repeats::Runs);

// The box's paragraph of the repeated tests' lines ("Write: 1,812 KB/s, 95 %
// between ..."); empty without any.
QString intervalsNotice(const QStringList& lines, Repeats repeats = Repeats::Runs);

}  // namespace velmora
