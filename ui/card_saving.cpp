// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/card_saving.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "history/run_card_file.h"

namespace velmora {

namespace {

// Offers to save a run's card as a picture: the file dialog opens without blocking, and its answer
// writes the card or shows the error in a box.
QString translated(const char* text)
{
    return QCoreApplication::translate("velmora::CardSaving", text);
}

}  // namespace

QString saveCardEntryText()
{
    return translated(QT_TRANSLATE_NOOP("velmora::CardSaving", "Save Card..."));
}

void offerCardSave(QWidget* window, const std::string& runJson, bool dark)
{
    auto* dialog = new QFileDialog(
        window, translated(QT_TRANSLATE_NOOP("velmora::CardSaving", "Save Card")),
        QDir::home().filePath(QStringLiteral("velmora-card.png")),
        translated(QT_TRANSLATE_NOOP("velmora::CardSaving", "PNG pictures (*.png)")));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("saveCardDialog"));
    // The lambda copies runJson, since the dialog outlives this call. With the window as context,
    // the connection ends when the window is destroyed, so the lambda cannot run on a dead one.
    QObject::connect(
        dialog, &QFileDialog::fileSelected, window, [window, runJson, dark](const QString& path) {
            // The scale is read when saving, not when the dialog opens: 1.25 becomes 2, while 3
            // stays 3.
            const CardLook look{std::max(2.0, window->devicePixelRatioF()), dark};
            const std::optional<std::string> error =
                saveRunCard(QFile::encodeName(path).toStdString(), runJson, look);
            if (error)
                QMessageBox::warning(window, window->windowTitle(),
                                     translated(QT_TRANSLATE_NOOP("velmora::CardSaving",
                                                                  "Cannot save the card to %1: %2"))
                                         .arg(path, QString::fromStdString(*error)));
        });
    dialog->open();
}

}  // namespace velmora
