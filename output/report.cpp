// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/report.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>

#include "engine/platform/printable_text.h"
#include "output/figure_text.h"

namespace velmora {

// Builds the plain-text report of a run, from the scores to finished lines. reportFiguresOf copies
// the scores out of the host into ReportFigures, buildReport lays them out as the fixed block, and
// verdictLines and reportIntervalLines return text to follow it, empty when there is nothing to
// add. The lines are made with CR LF ends, and withNewlines turns these into plain LF afterwards.
// The drive root, test captions and cache reasons go through withControlsEscaped on their way in;
// the size texts go in as they are.
const char* const kMakersNotice = "Copyright (C) 2026 The VELMORA developers";

namespace {

// Switches this thread to the C locale while it lives, so the version keeps its
// decimal point whatever locale the program was started in.
class ClassicLocaleScope {
public:
    // newlocale returns null on failure; the thread then keeps the locale it had and the report is
    // still built.
    ClassicLocaleScope() : m_classic(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0)))
    {
        if (m_classic) m_previous = uselocale(m_classic);
    }
    ~ClassicLocaleScope()
    {
        if (!m_classic) return;
        // The previous locale goes back first, because freeing a locale the thread still uses is
        // undefined.
        uselocale(m_previous);
        freelocale(m_classic);
    }
    // A copy would free the same locale a second time.
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

private:
    locale_t m_classic;
    locale_t m_previous = LC_GLOBAL_LOCALE;
};

// Formats in two passes: the first has no buffer and only measures, the second writes into the
// string at the measured length, so long text is not cut. The attribute lets the compiler check
// the arguments against the format. An empty result still adds the line end, which is how
// buildReport makes its blank lines.
__attribute__((format(printf, 2, 3))) void appendLine(std::string& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // vsnprintf uses up the list it is given, so measuring takes a copy and writing the original.
    va_list sizing;
    va_copy(sizing, args);
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    if (length > 0) {
        const size_t start = out.size();
        // One byte extra for the null that vsnprintf writes, dropped again below: six characters
        // added to an empty string make it 7 long, then 6.
        out.resize(start + static_cast<size_t>(length) + 1);
        std::vsnprintf(out.data() + start, static_cast<size_t>(length) + 1, format, args);
        out.resize(start + static_cast<size_t>(length));
    }
    va_end(args);
    out += "\r\n";
}

// The row shows four figures, missing ones as 0; the composite averages all.
void appendCopyRows(std::string& out, const char* unitTitle, const std::vector<int32_t>& figures,
                    const std::string& copySizeText)
{
    const auto shown = [&](size_t i) { return i < figures.size() ? figures[i] : 0; };
    // "%5s" right-aligns the size text and never cuts it.
    appendLine(out, "  Copy    2k   32k  256k  %5s (%s) ", copySizeText.c_str(), unitTitle);
    // The space flag puts a blank before a positive figure even when it fills the width: 1234
    // prints as two blanks and four digits, 123456 as one blank and six digits, so neighbouring
    // figures stay apart.
    appendLine(out, "% 6d% 6d% 6d% 6d % 6d", composite(figures), shown(0), shown(1), shown(2),
               shown(3));
}

}  // namespace

ReportFigures reportFiguresOf(RunHost& scores, TestTable tests)
{
    ReportFigures figures;
    figures.disk = scores.getValue(kScoreDisk);
    figures.read = scores.getValue(kScoreRead);
    figures.write = scores.getValue(kScoreWrite);
    figures.randomRead = scores.getValue(kScoreRandomRead);
    figures.randomWrite = scores.getValue(kScoreRandomWrite);
    // Both vectors start out with four zeros, which would otherwise stand before the real figures
    // and count in the composite.
    figures.copyKbPerSec.clear();
    figures.copyOpsPerMin.clear();
    for (const TestRow& row : tests) {
        if (row.kind != TestKind::Copy) continue;
        const ScorePair pair = scores.getPair(row.score);
        figures.copyKbPerSec.push_back(pair.kbPerSec);
        figures.copyOpsPerMin.push_back(pair.opsPerMin);
    }
    return figures;
}

std::string buildReport(const ReportFigures& figures, const std::string& driveRoot,
                        const std::string& sizeText, const std::string& copySizeText)
{
    ClassicLocaleScope classicLocale;
    std::string out;
    appendLine(out, "***** VELMORA Ver %3.2Lf %s *****", kVersionNumber, kMakersNotice);
    appendLine(out, "Drive %s", withControlsEscaped(driveRoot).c_str());
    appendLine(out, "Drive Size %s", sizeText.c_str());
    appendLine(out, "%s", "");
    appendLine(out, "%s", "  Disk  Read Write  RRead RWrite (KByte/s) ");
    appendLine(out, "% 6d% 6d% 6d % 6d % 6d", figures.disk, figures.read, figures.write,
               figures.randomRead, figures.randomWrite);
    appendLine(out, "%s", "");
    appendCopyRows(out, "Operations/min", figures.copyOpsPerMin, copySizeText);
    appendLine(out, "%s", "");
    appendCopyRows(out, "Kbyte/Sec", figures.copyKbPerSec, copySizeText);
    appendLine(out, "%s", "");
    return out;
}

std::string verdictLines(const std::vector<ReportVerdict>& verdicts)
{
    std::string out;
    for (const ReportVerdict& v : verdicts) {
        if (v.cache.verdict == CacheVerdict::Bypassed) continue;
        // The heading waits for the first verdict that needs it, so the text stays empty when all
        // were skipped.
        if (out.empty()) appendLine(out, "%s", "Cache verdicts other than bypassed:");
        // The reason's first clause: "loop device over /a.img without direct I/O".
        const std::string reason = v.cache.reason.substr(0, v.cache.reason.find_first_of(":;"));
        appendLine(out, "  %s: %s (%s)", withControlsEscaped(v.test).c_str(),
                   verdictText(v.cache.verdict), withControlsEscaped(reason).c_str());
    }
    return out;
}

std::string reportIntervalLines(const std::vector<ReportInterval>& intervals)
{
    if (intervals.empty()) return {};
    std::string out = "95% intervals of the runs (Student's t of their mean):\r\n";
    for (const ReportInterval& line : intervals)
        out += withControlsEscaped(line.test) + ' ' +
               intervalText(line.figure, line.unit, line.interval) +
               (line.unsettled ? ", not settled" : "") + "\r\n";
    return out;
}

std::string withNewlines(const std::string& crlfText)
{
    std::string text;
    text.reserve(crlfText.size());
    for (size_t i = 0; i < crlfText.size(); ++i) {
        // Drops a CR only directly before an LF; one that stands alone or ends the text stays.
        // "a", CR, LF, "b", CR gives "a", LF, "b", CR.
        if (crlfText[i] == '\r' && i + 1 < crlfText.size() && crlfText[i + 1] == '\n') continue;
        text += crlfText[i];
    }
    return text;
}

}  // namespace velmora
