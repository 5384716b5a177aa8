// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/qt_print_error_box.h"

#include <QMessageBox>
#include <QString>

#include "output/version.h"

namespace velmora {

// Builds the warning box apart from showing it, so it can be had without blocking; the caller owns
// the box, also when it has a parent.
std::unique_ptr<QMessageBox> makeStartDocErrorBox(QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::Warning, QString::fromLatin1(kProgramTitle),
        QCoreApplication::translate("velmora::PrintErrorBox", kStartDocErrorText), QMessageBox::Ok,
        parent);
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

// Blocks until the box is closed; the temporary owner then deletes it.
void showStartDocError(QWidget* parent)
{
    makeStartDocErrorBox(parent)->exec();
}

}  // namespace velmora
