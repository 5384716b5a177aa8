// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The about box: the program's icon, name, version and maker's notice, and an
// OK button; closing it is all it does.

#include <QDialog>

class QLabel;
class QPushButton;

namespace velmora {

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);

    QLabel* iconLabel() const { return m_icon; }
    QLabel* versionLabel() const { return m_version; }
    QLabel* noticeLabel() const { return m_notice; }
    QPushButton* okButton() const { return m_ok; }

private:
    QLabel* m_icon;
    QLabel* m_version;
    QLabel* m_notice;
    QPushButton* m_ok;
};

// Shows a new about box, modal to parent's window only, and waits until it
// is closed. Event handling (and so a run's calls into the window) goes on.
void showAboutBox(QWidget* parent);

}  // namespace velmora
