// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// What the main dialog tells screen readers: the names of its lists and
// radios, and the unit each score button's figure is in.

#include "kinds/classic/classic_intervals.h"
#include "res/strings.h"
#include "ui/bench_dialog.h"
#include "ui/interval_hint.h"
#include "ui/screen_reader_label.h"

namespace velmora {

namespace {

constexpr const char* kUnitKbPerSec = QT_TRANSLATE_NOOP("velmora::BenchDialog", "KB/s");
constexpr const char* kUnitOpsPerMin =
    QT_TRANSLATE_NOOP("velmora::BenchDialog", "operations per minute");

QString copyUnitText(bool opsPerMin)
{
    return BenchDialog::tr(opsPerMin ? kUnitOpsPerMin : kUnitKbPerSec);
}

}  // namespace

// The lists are described by their hints, the drive list by its whole current
// item too, which its closed face may shorten; ALL shows no figure and needs
// no unit.
void BenchDialog::labelForScreenReaders()
{
    const std::pair<QComboBox*, std::pair<const char*, int>> lists[] = {
        {&m_comboDrive, {QT_TR_NOOP("Drive"), kStringHintDrive}},
        {&m_comboSize, {QT_TR_NOOP("Test size"), kStringHintSize}},
        {&m_comboCopySize, {QT_TR_NOOP("Copy size"), kStringHintCopySize}},
    };
    for (const auto& [list, label] : lists) {
        labelListForScreenReaders(*list, tr(label.first), loadResourceString(label.second));
    }
    // The drive list's description is its whole current item, then the hint
    // with what lies under the drive.
    describeSelectedDrive();
    connect(&m_comboDrive, &QComboBox::currentIndexChanged, this,
            &BenchDialog::describeSelectedDrive);
    m_radioOpsPerMin.setAccessibleDescription(tr("Copy scores in operations per minute"));
    m_radioKBPerSec.setAccessibleDescription(tr("Copy scores in KB/s"));

    for (const TestRow& row : m_options.tests) {
        if (row.unit == ScoreUnit::KbPerSec) scoreButton(row.score).setUnitText(tr(kUnitKbPerSec));
    }
    showCopyUnit(m_radioOpsPerMin.isChecked());
}

void BenchDialog::showCopyUnit(bool opsPerMin)
{
    for (const TestRow& row : m_options.tests) {
        if (row.unit == ScoreUnit::CopyFigure)
            scoreButton(row.score).setUnitText(copyUnitText(opsPerMin));
    }
}

// A copy figure the run stores is in the unit the run read when its copy
// phase began, also when the radios have been switched since.
void BenchDialog::showRunUnit(ScoreId id)
{
    const TestRow* row = rowOf(m_options.tests, id);
    if (row && row->unit == ScoreUnit::CopyFigure) {
        scoreButton(id).setUnitText(copyUnitText(m_runCopyOpsPerMin));
    }
}

QStringList BenchDialog::showIntervals()
{
    QStringList lines;
    const bool opsPerMin = m_radioOpsPerMin.isChecked();
    for (const TestRow& row : m_options.tests) {
        QString hint;
        if (const auto found = m_lastRecords.find(row.score); found != m_lastRecords.end()) {
            const bool ops = row.kind == TestKind::Copy && opsPerMin;
            const QString unit = row.kind == TestKind::Copy ? copyUnitText(ops) : tr(kUnitKbPerSec);
            for (const ReportInterval& interval : classicIntervals({&found->second})) {
                if ((interval.unit == "ops/min") != ops) continue;
                hint = intervalHint(interval.figure, 0, unit, interval.interval);
                lines << QStringLiteral("%1: %2").arg(QString::fromStdString(interval.test), hint);
            }
        }
        m_intervalHints[row.score] = hint;
        showHint(row.score);
    }
    return lines;
}

}  // namespace velmora
