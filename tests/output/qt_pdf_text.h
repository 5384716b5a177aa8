// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Reads a PDF back with poppler-utils: its words with their boxes (in points,
// from the page's top left), grouped into lines, and its page count and title.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace velmora::test {

// Starts the command-line tools pdftotext, pdfinfo and pdffonts through runTool and picks their
// standard output apart as text. The tools must be on the search path. A failure writes *error,
// which is never cleared here, so callers should pass in an empty string and look at it
// afterwards. The readers go on with empty output after a failure and return an empty list or a
// default PdfInfo.
struct PdfWord {
    double xMinPt = 0, yMinPt = 0, xMaxPt = 0, yMaxPt = 0;
    QString text;
};

struct PdfLine {
    // The top of the first word put into the line; later words are compared with it.
    double yMinPt = 0;
    std::vector<PdfWord> words;  // left to right

    // Joins with one blank whatever the gap on the page, so column spacing does not show.
    QString text() const
    {
        QStringList parts;
        for (const PdfWord& word : words) parts << word.text;
        return parts.join(QLatin1Char(' '));
    }
};

struct PdfInfo {
    // Stays -1 when no "Pages" row was read, which tells a failed call from a real count.
    int pages = -1;
    QString title;
};

// Runs a poppler tool; its standard output, or "" with *error set.
inline QString runTool(const QString& program, const QStringList& args, QString* error)
{
    QProcess process;
    process.start(program, args);
    // waitForFinished is also false when the program could not be started or took longer than 60
    // seconds. The exit code means something only after a normal exit, hence the order of the
    // checks.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = program + QStringLiteral(" failed: ") + process.errorString() +
                 QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString decodeEntities(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    // Must come last: "&amp;lt;" stands for the text "&lt;", and decoding the ampersand first
    // would turn it into "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// The words of all pages, grouped into lines by their top (top to bottom).
inline std::vector<PdfLine> readPdfLines(const QString& pdfPath, QString* error)
{
    // -bbox writes one XHTML element per word with its box, and the "-" sends it to standard
    // output instead of a file.
    const QString xhtml = runTool(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")}, error);
    // The raw string needs its own delimiter because the pattern itself contains a closing bracket
    // followed by a quote. A word's text can be matched up to the next "<", as a literal one
    // arrives as an entity.
    static const QRegularExpression wordPattern(QStringLiteral(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfWord> words;
    for (auto it = wordPattern.globalMatch(xhtml); it.hasNext();) {
        const auto match = it.next();
        words.push_back({match.captured(1).toDouble(), match.captured(2).toDouble(),
                         match.captured(3).toDouble(), match.captured(4).toDouble(),
                         decodeEntities(match.captured(5))});
    }
    std::vector<PdfLine> lines;
    for (const PdfWord& word : words) {
        // Tops less than 0.01 points apart count as equal: 100.000 and 100.004 share a line,
        // 100.000 and 100.020 do not.
        auto line = std::find_if(lines.begin(), lines.end(), [&](const PdfLine& l) {
            return std::abs(l.yMinPt - word.yMinPt) < 0.01;
        });
        // Inserting may move the vector's storage, so the iterator is taken anew from insert.
        if (line == lines.end()) line = lines.insert(lines.end(), PdfLine{word.yMinPt, {}});
        line->words.push_back(word);
    }
    std::sort(lines.begin(), lines.end(),
              [](const PdfLine& a, const PdfLine& b) { return a.yMinPt < b.yMinPt; });
    for (PdfLine& line : lines) {
        // Sorted by left edge, because the words were added in the order the tool printed them.
        std::sort(line.words.begin(), line.words.end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.xMinPt < b.xMinPt; });
    }
    return lines;
}

inline PdfInfo readPdfInfo(const QString& pdfPath, QString* error)
{
    const QString text = runTool(QStringLiteral("pdfinfo"), {pdfPath}, error);
    PdfInfo info;
    for (const QString& row : text.split(QLatin1Char('\n'))) {
        // Splitting at the first colon keeps later ones in the value: "Title: Run: sda" gives the
        // title "Run: sda".
        const qsizetype colon = row.indexOf(QLatin1Char(':'));
        if (colon < 0) continue;
        const QString key = row.left(colon);
        const QString value = row.mid(colon + 1).trimmed();
        if (key == QLatin1String("Pages")) info.pages = value.toInt();
        if (key == QLatin1String("Title")) info.title = value;
    }
    return info;
}

// The font names the PDF uses (subset prefixes such as ABCDEF+ removed).
inline QStringList readPdfFontNames(const QString& pdfPath, QString* error)
{
    const QString text = runTool(QStringLiteral("pdffonts"), {pdfPath}, error);
    QStringList names;
    const QStringList rows = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first two rows are the column headings and the dashes under them.
    for (qsizetype i = 2; i < rows.size(); ++i) {
        QString name = rows[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        // Without a "+" indexOf gives -1, so mid starts at 0 and the name stays whole.
        names << name.mid(name.indexOf(QLatin1Char('+')) + 1);
    }
    return names;
}

}  // namespace velmora::test
