#include "ui/run_result_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "engine/leftovers.h"
#include "engine/printable_text.h"
#include "output/version.h"

namespace velmora {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("RunResultBox", text);
}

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
    for (const LeftoverRemoval& removal : removeLeftovers(driveRoot)) {
        const QString shown = fromStd(leftoverText(removal.leftover));
        if (removal.error.ok()) {
            lines << tr("Removed %1").arg(shown);
            continue;
        }
        failed = true;
        lines << tr("Cannot remove %1: %2").arg(shown, fromStd(ErrorText(removal.error.code())));
    }
    if (lines.isEmpty()) lines << tr("Nothing left by earlier runs was found any more.");
    const QString text = failed ? tr("Not everything earlier runs left could be removed:")
                                : tr("What earlier runs left is removed:");
    newBox(parent, failed ? QMessageBox::Warning : QMessageBox::Information, text, lines,
           "leftoversRemoved")
        ->open();
}

QStringList failureLines(const RunOutcome& outcome)
{
    QStringList lines;
    for (const RunFailure& failure : outcome.failures) lines << fromStd(failure.message);
    return lines;
}

QStringList leftoverLines(const RunOutcome& outcome)
{
    QStringList lines;
    for (const Leftover& leftover : outcome.leftovers) lines << fromStd(leftoverText(leftover));
    return lines;
}

}  // namespace

bool runResultBoxNeeded(const RunOutcome& outcome)
{
    return !outcome.failures.empty() || !outcome.leftovers.empty();
}

void openRunResultBox(QWidget* parent, const RunOutcome& outcome)
{
    QStringList text;
    if (outcome.tested)
        text << tr("Storage: %1").arg(fromStd(withControlsEscaped(describeStack(outcome.storage))));
    QStringList lines = failureLines(outcome);
    if (!lines.isEmpty()) text << tr("The run did not measure everything as it should:");
    if (!outcome.leftovers.empty()) {
        const QString heading = tr("Left on the drive by earlier runs that could not clean up:");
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
        QPushButton* remove = box->addButton(tr("Remove Leftovers"), QMessageBox::ActionRole);
        remove->setObjectName(QStringLiteral("removeLeftovers"));
        const std::string driveRoot = outcome.driveRoot;
        QObject::connect(remove, &QPushButton::clicked, parent,
                         [parent, driveRoot] { removeAndReport(parent, driveRoot); });
    }
    box->open();
}

}  // namespace velmora
