// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/history_texts.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include "engine/platform/printable_text.h"
#include "kinds/kind_registry.h"
#include "ui/from_std.h"

namespace velmora {

namespace {

QString verdictText(const std::string& verdict)
{
    // The three known verdicts are translated. Another one is shown as it was kept, with control
    // characters escaped, and an empty one stays empty, which verdictsText relies on.
    if (verdict == "bypassed")
        return QCoreApplication::translate("velmora::HistoryDialog", "bypassed");
    if (verdict == "not bypassed")
        return QCoreApplication::translate("velmora::HistoryDialog", "not bypassed");
    if (verdict == "unverified")
        return QCoreApplication::translate("velmora::HistoryDialog", "unverified");
    return fromStd(withControlsEscaped(verdict));
}

constexpr double kBytesPerGiB = 1024.0 * 1024.0 * 1024.0;

// The labels the kinds give their figures, and the one the window shows for
// a figure in bytes, for the translation.
[[maybe_unused]] constexpr const char* kFigureLabels[] = {
    QT_TRANSLATE_NOOP("velmora::HistoryDialog", "GiB of cache"),
};

bool inBytes(const FigureName& figure)
{
    return figure.unit == "bytes";
}

QString padded(const QString& text, int width)
{
    // A text that fills its column still gets one space, so it never runs into the next: at width
    // 6, "#42" gets three spaces and "#123456" gets one.
    return text.size() >= width ? text + QLatin1Char(' ') : text.leftJustified(width);
}

}  // namespace

QString localStartText(const std::string& startedAt)
{
    const QDateTime at = QDateTime::fromString(fromStd(startedAt), Qt::ISODate);
    // A time that cannot be parsed is shown as it was kept rather than left blank.
    if (!at.isValid()) return fromStd(withControlsEscaped(startedAt));
    return at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString kindText(const std::string& kind)
{
    // A kept run may name a kind the registry does not have. Its raw name is then shown, escaped.
    const RunKind* entry = findKind(kind);
    if (!entry) return fromStd(withControlsEscaped(kind));
    // translate reads up to a terminating zero, so the caption's data has to end in one.
    return QCoreApplication::translate("velmora::HistoryDialog", entry->caption.data());
}

QString figureLabelText(const FigureName& figure)
{
    std::string label = figure.label;
    // Only a label that begins with "bytes" is changed, to match the value figureValueText
    // divides: "bytes of cache" becomes "GiB of cache".
    if (inBytes(figure) && label.rfind("bytes", 0) == 0) label.replace(0, 5, "GiB");
    // The label is known only at run time, so its text has to be marked for translation elsewhere,
    // as in kFigureLabels. Without a translation it comes back unchanged.
    return QCoreApplication::translate("velmora::HistoryDialog", label.c_str());
}

QString figureNameText(const FigureName& figure)
{
    return fromStd(withControlsEscaped(figure.caption)) + QLatin1Char(' ') +
           figureLabelText(figure);
}

QString figureValueText(const FigureName& figure, double value)
{
    // Bytes get two decimals whatever their size: 1610612736 gives 1.50 in an English locale.
    if (inBytes(figure)) return QLocale().toString(value / kBytesPerGiB, 'f', 2);
    // Larger values get fewer decimals: 1234.6 has none, 56.78 becomes 56.8 and 3.14159 becomes
    // 3.14. The absolute value gives negative numbers the same treatment.
    const int decimals = std::fabs(value) >= 1000 ? 0 : std::fabs(value) >= 10 ? 1 : 2;
    return QLocale().toString(value, 'f', decimals);
}

QString windowHeadlineText(const RunSummary& run)
{
    QStringList shown;
    std::string lastTest;
    for (const RunFigure& f : run.figures) {
        // The first figure of each test is taken, up to three tests. Only the test just before is
        // remembered, so this counts on a test's figures standing together: in the order A, B, A
        // the first test would appear twice.
        if (f.test == lastTest || shown.size() == 3) continue;
        lastTest = f.test;
        shown << fromStd(withControlsEscaped(f.caption)) + QLatin1Char(' ') +
                     figureValueText(f, f.value) + QLatin1Char(' ') + figureLabelText(f);
    }
    return shown.join(QStringLiteral(", "));
}

QString windowCellText(const ComparedFigure& figure, size_t run)
{
    // A run without this figure gets a dash alone, with no change or marks.
    if (!figure.values[run]) return QStringLiteral("-");
    QString cell = figureValueText(figure, *figure.values[run]);
    // The number brings its own minus, so only a plus has to be added, also for zero. A value of
    // 512.3 with a change of -12.34 that is both regressed and beyond the spread reads "512.3
    // -12.3% !*" in an English locale.
    if (figure.changePercent[run])
        cell += QLatin1Char(' ') +
                QLocale()
                    .toString(*figure.changePercent[run], 'f', 1)
                    .prepend(*figure.changePercent[run] >= 0 ? "+" : "") +
                QLatin1Char('%');
    if (figure.regressed[run]) cell += QStringLiteral(" !");
    // After "!" the star follows directly; alone it needs the space before it.
    if (figure.beyondSpread[run]) cell += figure.regressed[run] ? "*" : " *";
    return cell;
}

QString runKindText(const RunSummary& run)
{
    if (!run.stopped) return kindText(run.kind);
    return kindText(run.kind) + QLatin1Char(' ') +
           QCoreApplication::translate("velmora::HistoryDialog", "(stopped)");
}

QString verdictsText(const RunSummary& run)
{
    QStringList verdicts;
    for (const RunFigure& f : run.figures) {
        const QString verdict = verdictText(f.verdict);
        // Verdicts are compared as shown, so each text appears once, in the order the figures
        // first give it.
        if (!verdict.isEmpty() && !verdicts.contains(verdict)) verdicts << verdict;
    }
    return verdicts.join(QStringLiteral(", "));
}

QString comparedRunLine(const Comparison& comparison, size_t run, const RunSummary& summary)
{
    QString line = fromStd(comparison.labels[run]) + QStringLiteral("  ") +
                   localStartText(summary.startedAt) + QStringLiteral("  ") +
                   fromStd(withControlsEscaped(summary.hostName)) + QStringLiteral("  ") +
                   runKindText(summary) + QStringLiteral("  ") +
                   fromStd(withControlsEscaped(summary.storage.description));
    // Both remarks can follow the same line; they are tested separately.
    if (run == comparison.baseline)
        line += QStringLiteral(" (") +
                QCoreApplication::translate("velmora::HistoryDialog", "baseline") +
                QLatin1Char(')');
    if (comparison.otherKey[run])
        line += QStringLiteral(" (") +
                QCoreApplication::translate("velmora::HistoryDialog", "measured something else") +
                QLatin1Char(')');
    return line;
}

QString marksText(const Comparison& comparison)
{
    // Both arguments go in with one call, which replaces them in a single pass. A label that
    // happened to contain "%2" would stay as it is. The last percent sign after %2 is plain text.
    return QCoreApplication::translate("velmora::HistoryDialog",
                                       "! worse than %1 by more than %2%; * a change larger than "
                                       "the spread of the kept runs "
                                       "measuring the same")
        .arg(fromStd(comparison.labels[comparison.baseline]),
             QString::number(comparison.thresholdPercent));
}

QString listText(const std::vector<const KeptRun*>& runs)
{
    QString text;
    for (const KeptRun* run : runs) {
        const RunSummary& r = run->summary;
        // The second line of a run is indented by six, the width of the number column, so it
        // starts below the time.
        text += padded(QStringLiteral("#%1").arg(run->id), 6) + localStartText(r.startedAt) +
                QStringLiteral("  ") + padded(runKindText(r), 16) + fromStd(listedPath(r.drive)) +
                QStringLiteral("  ") + fromStd(withControlsEscaped(r.hostName)) +
                QStringLiteral("  ") + fromStd(withControlsEscaped(r.storage.description)) +
                QStringLiteral("\n      ") + fromStd(headlineText(r)) + QStringLiteral("  (") +
                verdictsText(r) + QStringLiteral(")\n");
    }
    return text;
}

QString comparisonText(const Comparison& comparison, const std::vector<ComparedRun>& runs)
{
    QString text;
    // The runs must be the ones compared, in the same order, because comparedRunLine looks up
    // label and remarks by this index.
    for (size_t i = 0; i < runs.size(); ++i)
        text += comparedRunLine(comparison, i, runs[i].summary) + QLatin1Char('\n');
    return text + QLatin1Char('\n') + fromStd(comparisonTableText(comparison)) + QLatin1Char('\n') +
           marksText(comparison) + QLatin1Char('\n');
}

}  // namespace velmora
