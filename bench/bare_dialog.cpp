// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The yardstick of bench/window: a bare Qt dialog with a label and a button,
// measured by the same probe as the main window.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "bench/window_probe.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Bare dialog"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("A bare Qt dialog"), &dialog));
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(ok);
    velmora::BenchProbe probe(dialog);
    dialog.exec();
    return 0;
}
