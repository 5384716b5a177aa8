// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/verdict_texts.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <vector>

#include "engine/platform/printable_text.h"

namespace velmora {

namespace {

// Has to equal the context in the QT_TRANSLATE_NOOP entries below: Qt looks a text up by context
// and source together, and a mismatch would leave the English words.
constexpr const char* kContext = "velmora::VerdictTexts";

// A wording of the engine's: its words with %1, %2, ... where it puts a path,
// a name, a figure, or (where `nested` has the argument's bit) a reason or a
// message of its own.
struct Wording {
    // Serves twice, as the source of the match pattern and as the key of the translation. Changing
    // a word here means changing it in the engine's message and in the translation files too.
    const char* text;
    // Bit N-1 stands for %N: 1 marks %1, 2 marks %2 and 4 marks %3. The 4 on "loop device over %1
    // on %2: %3" therefore has only its third argument translated in turn.
    unsigned nested = 0;
};

// Longer wordings first where one begins as another does.
constexpr Wording kWordings[] = {
    // The cache verdicts' reasons.
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "%1 is a RAM block device: the data is in memory")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "loop device over %1 whose direct I/O setting is unknown")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "loop device over %1 without direct I/O: the page "
                       "cache under it serves the data")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "loop device over %1 on %2: %3"), 4},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "the data is in memory")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "overlay over %1, which keeps its files in memory")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "overlay over an unknown file system")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "overlay upper directory: %1"), 1},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "%1 keeps its files in memory")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "ZFS of unknown version: before 2.3 it reads through its ARC cache")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "ZFS %1 reads through its ARC cache (direct I/O came with 2.3)")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "FUSE file system (%1): it may cache behind the kernel")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "FUSE file system: it may cache behind the kernel")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "network file system %1: the client or the server may cache")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "what lies under the directory is unknown")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "the file system refused unbuffered I/O")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "%1 journals file data (data=journal): its direct "
                       "writes go through the page cache")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "faster than its links together (%1): not the drive")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "faster than its %1 link (%2): not the drive")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "btrfs kept copy-on-write on (%1): it may turn "
                       "direct I/O into buffered I/O")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "%1 of the work file was in the page cache after the test")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "the drive moved %1 of the bytes read: the rest came from memory (%2)"),
     2},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "the drive moved %1 of the bytes read: the rest came from memory")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "the drive moved %1 of the bytes written: the rest stayed in memory (%2)"),
     2},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "the drive moved %1 of the bytes written: the rest stayed in memory")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "%1; cannot tell: other I/O on the drive during "
                       "the test (%2 for %3)"),
     1},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "direct I/O on %1")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "direct I/O on the drive")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "the test did not run")},
    // What the box after a run says of a test or of the run.
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "cache not bypassed (%1); the figure may show memory speed"),
     1},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "cache unverified (%1)"), 1},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "Not enough free space in %1 for the %2 work file: %3 free, %4 kept free")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "Not enough free space in %1 for the %2 copy test (two %3 files): %4 "
                       "free, %5 kept free")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "Not enough free space in %1 for the %2 sustained "
                       "write: %3 free, %4 kept free")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "Not enough free space in %1 for a sustained write")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "Cannot create the work directory in %1: %2")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "Cannot create the work file %1: %2")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "Cannot open the work file %1: %2")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "Cannot write the work file %1: %2")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts",
                       "Cannot remove the work directory %1 (left on the drive): %2")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "cannot read %1: %2")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "cannot write %1: %2")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "cannot open %1: %2")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "cannot create %1: %2")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "cannot delete %1: %2")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "cannot flush %1: %2")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "cannot allocate the data buffer: %1")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "cannot allocate the copy buffer: %1")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "cannot find the work directory: %1")},
    {QT_TRANSLATE_NOOP("velmora::VerdictTexts", "cannot start the test: %1")},
};

// A wording as a pattern (its words as they are, each %N the shortest text
// that lets the rest match) and the numbers of its arguments in the order
// they stand.
struct Pattern {
    // Capture group i + 1 of the expression holds the argument whose number is numbers[i].
    QRegularExpression expression;
    QList<int> numbers;
};

// Copies the literal stretches between placeholders, escaped, and puts a lazy group for each
// placeholder. Escapes aside, "cannot read %1: %2" becomes "^cannot read (.+?): (.+?)$" with the
// numbers 1 and 2.
Pattern patternOf(const QString& wording)
{
    Pattern pattern;
    QString expression = QStringLiteral("^");
    // One digit from 1 to 9, the same form filledIn() reads, so a wording can number nine
    // arguments at most.
    static const QRegularExpression argument(QStringLiteral("%([1-9])"));
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = argument.globalMatch(wording); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Escaping keeps the parentheses and dots of a wording literal. A group needs at least one
        // character and its dot does not match a line break, so an empty or multi-line argument
        // leaves the wording unmatched.
        expression += QRegularExpression::escape(wording.mid(at, m.capturedStart() - at)) +
                      QStringLiteral("(.+?)");
        pattern.numbers << m.captured(1).toInt();
        at = m.capturedEnd();
    }
    // The words after the last placeholder, or the whole wording if it has none. Without the
    // closing "$" a lazy group at the end would stop after one character.
    pattern.expression =
        QRegularExpression(expression + QRegularExpression::escape(wording.mid(at)) +
                           QStringLiteral("$"));
    return pattern;
}

const std::vector<Pattern>& patterns()
{
    // Compiled once, on the first call, and in the order of kWordings: translated() uses one index
    // for both.
    static const std::vector<Pattern> all = [] {
        std::vector<Pattern> made;
        for (const Wording& wording : kWordings)
            made.push_back(patternOf(QString::fromLatin1(wording.text)));
        return made;
    }();
    return all;
}

// %1, %2, ... of `text` in one pass, so that an argument holding "%2" stays as it is.
QString filledIn(const QString& text, const QStringList& arguments)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The last character has no successor and a non-digit gives -1; either way a "%" there is
        // copied as it stands.
        const int number = i + 1 < text.size() ? text[i + 1].digitValue() : -1;
        if (text[i] == QLatin1Char('%') && number >= 1 && number <= arguments.size()) {
            result += arguments[number - 1];
            // Skips the digit; the loop's own step then moves on from it.
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// Takes the first wording that matches the text, translates its template and puts the arguments
// back. Order in kWordings decides: "%1 keeps its files in memory" would also match the text of
// "overlay over %1, which keeps its files in memory", so the overlay wording has to stand before
// it.
QString translated(const QString& text, int depth)
{
    // The outer text is depth 0, so texts nested up to four levels deep are translated and
    // anything deeper stays as it came.
    if (depth > 4) return text;
    for (size_t w = 0; w < std::size(kWordings); ++w) {
        const Pattern& pattern = patterns()[w];
        const QRegularExpressionMatch match = pattern.expression.match(text);
        if (!match.hasMatch()) continue;
        QStringList arguments(pattern.numbers.size());
        for (int i = 0; i < pattern.numbers.size(); ++i) {
            const int number = pattern.numbers[i];
            // Group 0 is the whole match, so the arguments start at 1.
            const QString part = match.captured(i + 1);
            // The list has one slot per placeholder. A wording numbered %1 and %3 would have two
            // slots and no place for the third, so the text is returned unchanged instead of
            // writing past the end.
            if (number > arguments.size()) return text;
            // Stored by number, not by position, so a translation may put %2 before %1. For "cache
            // unverified (direct I/O on sda)" bit 0 is set: "direct I/O on sda" goes through
            // translated() again and matches "direct I/O on %1", whose own argument "sda" stays as
            // it is.
            arguments[number - 1] =
                (kWordings[w].nested & (1u << (number - 1))) ? translated(part, depth + 1) : part;
        }
        // The template is looked up before the arguments go in, since the translations are keyed
        // by the wording with its placeholders. Where the language lacks it, translate() returns
        // the English template and the result reads as the engine wrote it.
        return filledIn(QCoreApplication::translate(kContext, kWordings[w].text), arguments);
    }
    // No wording matched: an unknown message is shown in the engine's words, not dropped.
    return text;
}

}  // namespace

// The texts stand as literals in each call, where lupdate can collect them; they are no part of
// kWordings.
QString cacheVerdictText(CacheVerdict verdict)
{
    switch (verdict) {
    case CacheVerdict::Bypassed:
        return QCoreApplication::translate("velmora::VerdictTexts", "bypassed");
    case CacheVerdict::NotBypassed:
        return QCoreApplication::translate("velmora::VerdictTexts", "not bypassed");
    case CacheVerdict::Unverified:
        return QCoreApplication::translate("velmora::VerdictTexts", "unverified");
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

QString reasonText(const std::string& reason)
{
    // Escaping comes before matching, so the arguments cut out of the reason are already in the
    // form shown.
    return translated(QString::fromStdString(withControlsEscaped(reason)), 0);
}

QString provenText(const CacheJudgement& cache)
{
    // The share is tested before it is dereferenced below; a figure without one gives an empty
    // string.
    if (!cache.provenShare) return {};
    return QCoreApplication::translate("velmora::VerdictTexts",
                                       "Proven by the drive's own counters: %1")
        .arg(QString::fromStdString(percentText(*cache.provenShare)));
}

QString messageText(const QString& message)
{
    // Matched as it comes, with no escaping here. Nested reasons are translated as well: the "%1"
    // of a "cache not bypassed" message is looked up as a wording of its own.
    return translated(message, 0);
}

}  // namespace velmora
