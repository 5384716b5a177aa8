// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/run_result_box.h"

#include <algorithm>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "engine/platform/error_text.h"
#include "engine/platform/printable_text.h"
#include "engine/run/leftovers.h"
#include "output/version.h"
#include "ui/from_std.h"
#include "ui/verdict_texts.h"

namespace velmora {

namespace {

// Turns the end of a run into message boxes that open without blocking. openRunResultBox puts the
// storage, the proofs and the notices into the main text, and the failures, merged by
// failureLines, and the leftovers into the lines under it. When there are leftovers it adds a
// button that calls removeAndReport, which removes them and tells the result in a second box.
// newBox builds both boxes; each deletes itself when closed, so no caller deletes it.
QMessageBox* newBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                    const QStringList& lines, const char* objectName)
{
    auto* box =
        new QMessageBox(icon, QString::fromLatin1(kProgramTitle), text, QMessageBox::Ok, parent);
    box->setInformativeText(lines.join(QLatin1Char('\n')));
    box->setObjectName(QLatin1String(objectName));
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

// Removes the leftovers of driveRoot and says how that went.
void removeAndReport(QWidget* parent, const std::string& driveRoot)
{
    QStringList lines;
    bool failed = false;
    const LeftoverCleanup cleanup = removeLeftovers(driveRoot);
    for (const LeftoverRemoval& removal : cleanup.removals) {
        const QString shown = fromStd(leftoverText(removal.leftover));
        if (removal.error.ok()) {
            lines << QCoreApplication::translate("RunResultBox", "Removed %1").arg(shown);
            continue;
        }
        failed = true;
        lines << QCoreApplication::translate("RunResultBox", "Cannot remove %1: %2")
                     .arg(shown, fromStd(errorText(removal.error.code())));
    }
    // Tested before the kept look-alikes are added, so a drive where only those were found still
    // gets this line.
    if (lines.isEmpty())
        lines << QCoreApplication::translate("RunResultBox",
                                             "Nothing left by earlier runs was found any more.");
    for (const KeptLookAlike& kept : cleanup.kept)
        lines
            << QCoreApplication::translate("RunResultBox", "Kept %1").arg(fromStd(keptText(kept)));
    const QString text =
        failed ? QCoreApplication::translate("RunResultBox",
                                             "Not everything earlier runs left could be removed:")
               : QCoreApplication::translate("RunResultBox", "What earlier runs left is removed:");
    newBox(parent, failed ? QMessageBox::Warning : QMessageBox::Information, text, lines,
           "leftoversRemoved")
        ->open();
}

}  // namespace

// Compares each failure with the sentences gathered so far, so each distinct one appears once, at
// the place where it first came up. No failures give an empty list, for which openRunResultBox
// leaves out the heading.
QStringList failureLines(const std::vector<RunFailure>& failures)
{
    // What each failure says past its test's name ("Read: cache not bypassed
    // (...)"), or all of it where it does not start so ("Not enough free
    // space ..."), with the tests it was said of, in run order.
    struct Sentence {
        std::string text;
        bool named;
        QStringList tests;
    };
    std::vector<Sentence> sentences;
    for (const RunFailure& failure : failures) {
        const std::string prefix = failure.test + ": ";
        const bool named = !failure.test.empty() && failure.message.starts_with(prefix);
        const std::string text = named ? failure.message.substr(prefix.size()) : failure.message;
        // The named flag is part of the match: the same words with and without a test's prefix
        // stay two sentences, because the loop below writes them out by different rules.
        auto same = std::find_if(sentences.begin(), sentences.end(), [&](const Sentence& s) {
            return s.text == text && s.named == named;
        });
        // insert may move the vector's elements, so the iterator is taken anew from its result.
        if (same == sentences.end())
            same = sentences.insert(sentences.end(), Sentence{text, named, {}});
        const QString test = fromStd(failure.test);
        if (!test.isEmpty() && !same->tests.contains(test)) same->tests << test;
    }
    QStringList lines;
    // "Not enough free space" from one test stays bare, and from Write and Read it becomes "Write,
    // Read: Not enough free space". A sentence cut from its prefix gets the name back even for a
    // single test.
    for (const Sentence& sentence : sentences) {
        // A sentence that named no test keeps its words where one test gave it.
        const bool byTests = sentence.named ? !sentence.tests.isEmpty() : sentence.tests.size() > 1;
        lines << (byTests ? sentence.tests.join(QStringLiteral(", ")) + QStringLiteral(": ")
                          : QString()) +
                     messageText(fromStd(sentence.text));
    }
    return lines;
}

namespace {

QStringList leftoverLines(const RunEnd& outcome)
{
    QStringList lines;
    for (const Leftover& leftover : outcome.leftovers) lines << fromStd(leftoverText(leftover));
    return lines;
}

}  // namespace

// Storage and proofs do not count here: they accompany the other parts but are no reason for a
// box.
bool runResultBoxNeeded(const RunEnd& outcome)
{
    return !outcome.failures.empty() || !outcome.leftovers.empty() || !outcome.notices.empty();
}

void openRunResultBox(QWidget* parent, const RunEnd& outcome)
{
    QStringList text;
    if (outcome.tested)
        text << QCoreApplication::translate("RunResultBox", "Storage: %1")
                    .arg(fromStd(withControlsEscaped(describeStack(outcome.storage))));
    if (!outcome.proofs.empty()) {
        QStringList proofs;
        for (const std::string& proof : outcome.proofs) proofs << fromStd(proof);
        text << QCoreApplication::translate("RunResultBox",
                                            "Proven by the drive's own counters: %1")
                    .arg(proofs.join(QStringLiteral(", ")));
    }
    // Before the heading of the list below, which must stay next to it.
    for (const std::string& notice : outcome.notices) text << fromStd(notice);
    QStringList lines = failureLines(outcome.failures);
    if (!lines.isEmpty())
        text << QCoreApplication::translate("RunResultBox",
                                            "The run did not measure everything as it should:");
    if (!outcome.leftovers.empty()) {
        const QString heading = QCoreApplication::translate(
            "RunResultBox", "Left on the drive by earlier runs that could not clean up:");
        // The heading must directly precede the leftovers. Without failures it ends the main text;
        // otherwise the main text already ends with the failures' heading, so this one goes into
        // the list after a blank line.
        if (lines.isEmpty()) {
            text << heading;
        } else {
            lines << QString() << heading;
        }
        lines << leftoverLines(outcome);
    }
    const QMessageBox::Icon icon =
        outcome.failures.empty() ? QMessageBox::Information : QMessageBox::Warning;
    QMessageBox* box =
        newBox(parent, icon, text.join(QStringLiteral("\n\n")), lines, "runFailures");
    if (!outcome.leftovers.empty()) {
        QPushButton* remove =
            box->addButton(QCoreApplication::translate("RunResultBox", "Remove Leftovers"),
                           QMessageBox::ActionRole);
        remove->setObjectName(QStringLiteral("removeLeftovers"));
        // Copied because the click comes after this function has returned, when outcome may be
        // gone.
        const std::string driveRoot = outcome.driveRoot;
        // With parent as the context the connection ends with it, so the lambda never runs with a
        // dangling parent.
        QObject::connect(remove, &QPushButton::clicked, parent,
                         [parent, driveRoot] { removeAndReport(parent, driveRoot); });
    }
    box->open();
}

}  // namespace velmora
