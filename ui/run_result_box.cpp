// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/run_result_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "engine/platform/error_text.h"
#include "engine/run/leftovers.h"
#include "engine/platform/printable_text.h"
#include "output/version.h"

namespace velmora {

namespace {

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

QMessageBox* newBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                    const QStringList& lines, const char* objectName)
{
    auto* box = new QMessageBox(icon, QString::fromLatin1(kProgramTitle), text, QMessageBox::Ok, parent);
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
    if (lines.isEmpty())
        lines << QCoreApplication::translate("RunResultBox", "Nothing left by earlier runs was found any more.");
    for (const KeptLookAlike& kept : cleanup.kept)
        lines << QCoreApplication::translate("RunResultBox", "Kept %1").arg(fromStd(keptText(kept)));
    const QString text =
        failed ? QCoreApplication::translate("RunResultBox", "Not everything earlier runs left could be removed:")
               : QCoreApplication::translate("RunResultBox", "What earlier runs left is removed:");
    newBox(parent, failed ? QMessageBox::Warning : QMessageBox::Information, text, lines,
           "leftoversRemoved")
        ->open();
}

QStringList failureLines(const RunEnd& outcome)
{
    QStringList lines;
    for (const RunFailure& failure : outcome.failures) lines << fromStd(failure.message);
    return lines;
}

QStringList leftoverLines(const RunEnd& outcome)
{
    QStringList lines;
    for (const Leftover& leftover : outcome.leftovers) lines << fromStd(leftoverText(leftover));
    return lines;
}

}  // namespace

bool runResultBoxNeeded(const RunEnd& outcome)
{
    return !outcome.failures.empty() || !outcome.leftovers.empty();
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
        text << QCoreApplication::translate("RunResultBox", "Proven by the drive's own counters: %1")
                    .arg(proofs.join(QStringLiteral(", ")));
    }
    QStringList lines = failureLines(outcome);
    if (!lines.isEmpty())
        text << QCoreApplication::translate("RunResultBox", "The run did not measure everything as it should:");
    if (!outcome.leftovers.empty()) {
        const QString heading =
            QCoreApplication::translate("RunResultBox", "Left on the drive by earlier runs that could not clean up:");
        if (lines.isEmpty()) {
            text << heading;
        } else {
            lines << QString() << heading;
        }
        lines << leftoverLines(outcome);
    }
    const QMessageBox::Icon icon = outcome.failures.empty() ? QMessageBox::Information : QMessageBox::Warning;
    QMessageBox* box = newBox(parent, icon, text.join(QStringLiteral("\n\n")), lines, "runFailures");
    if (!outcome.leftovers.empty()) {
        QPushButton* remove =
            box->addButton(QCoreApplication::translate("RunResultBox", "Remove Leftovers"), QMessageBox::ActionRole);
        remove->setObjectName(QStringLiteral("removeLeftovers"));
        const std::string driveRoot = outcome.driveRoot;
        QObject::connect(remove, &QPushButton::clicked, parent,
                         [parent, driveRoot] { removeAndReport(parent, driveRoot); });
    }
    box->open();
}

}  // namespace velmora
