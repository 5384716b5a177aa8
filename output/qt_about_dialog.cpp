// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/qt_about_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QString>

#include "output/qt_about_layout.h"
#include "output/report.h"
#include "res/fonts.h"
#include "res/icons.h"

namespace velmora {
namespace {

QLabel* makeTextLabel(QWidget* parent, const QString& text, const QRect& rect)
{
    // The parent owns the label and deletes it, so the returned pointer must not be deleted by the
    // caller.
    auto* label = new QLabel(text, parent);
    // By default Qt guesses from the text whether it is rich text; this shows any markup
    // characters as they are.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setGeometry(rect);
    return label;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    using namespace about_layout;
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(tr(kCaption));
    setFont(gothicUiFont(kFontPointSize));
    // The children are placed by fixed rectangles, without a layout, so they would not follow a
    // change of size.
    setFixedSize(kDialogSize);

    m_icon = new QLabel(this);
    m_icon->setPixmap(loadResourceIcon(kIconApp, kIconSizePx));
    m_icon->setGeometry(kIconRect);

    m_version =
        makeTextLabel(this, QString::fromLatin1(kVersionPrefix) + QString::fromLatin1(kVersionText),
                      kVersionRect);
    m_notice = makeTextLabel(this, tr(kNoticeText), kNoticeRect);

    m_ok = new QPushButton(QString::fromLatin1(kOkText), this);
    m_ok->setGeometry(kOkRect);
    m_ok->setDefault(true);
    // With the focus here the space bar closes the box too, not just Enter, which the default
    // button answers.
    m_ok->setFocus();
    // accept() hides the dialog, and that ends the exec() in showAboutBox.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

void showAboutBox(QWidget* parent)
{
    AboutDialog box(parent);
    // exec() makes a dialog modal to the whole application unless told otherwise, so this has to
    // come before it. Without a parent there is no single window to block, and the whole
    // application is blocked instead.
    box.setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    box.exec();
}

}  // namespace velmora
