// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// "Drive information": the drives under a directory as they are now, their
// identity, health with its warnings in words, the link and its ceiling, the
// storage stack and the conditions a run would meet; Copy puts it on the
// clipboard, and the keyboard reaches all of it.

#include <string>
#include <vector>

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

#include "engine/storage/drive_health.h"
#include "engine/storage/storage_stack.h"
#include "output/json/json_values.h"
#include "output/result_card.h"

namespace velmora {

class DrivePanel : public QDialog {
    Q_OBJECT

public:
    DrivePanel(QWidget* parent, const QString& driveRoot, const std::vector<CardFact>& facts);

    // What Copy puts on the clipboard: a "label: text" line a fact.
    QString text() const { return m_text.toPlainText(); }

private:
    QPlainTextEdit m_text;
    QPushButton m_btnCopy;
    QPushButton m_btnClose;
};

// What the drives under `driveRoot` are now, as a run's JSON carries them
// ("storage", "drives", "conditions"), through `probeStack` where given and
// `health`. Blocks for as long as the drives answer: for a worker.
Json driveFactsNow(const std::string& driveRoot,
                   StorageStack (*probeStack)(const std::string& directory),
                   DriveHealthSource* health);

}  // namespace velmora
