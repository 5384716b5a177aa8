// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/drive_panel.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "engine/run/drive_records.h"
#include "engine/storage/run_conditions.h"
#include "output/json/health_json.h"
#include "output/json/storage_json.h"
#include "output/qt_clipboard.h"
#include "ui/from_std.h"

namespace velmora {

// Shows a drive's facts as read-only lines and, apart from the dialog, reads such facts as JSON.
// The constructor joins the facts into one text, which both the view and Copy use, so the
// clipboard gets what the view holds. driveFactsNow fills a RunEnd step by step and hands it to
// the JSON writers; it touches no widget, so a worker can run it while the window stays
// responsive.
DrivePanel::DrivePanel(QWidget* parent, const QString& driveRoot,
                       const std::vector<CardFact>& facts)
    : QDialog(parent), m_btnCopy(tr("&Copy"), this), m_btnClose(tr("Close"), this)
{
    setWindowTitle(tr("Drive information: %1").arg(driveRoot));
    setObjectName(QStringLiteral("drivePanel"));
    QString lines;
    for (const CardFact& fact : facts)
        lines +=
            fromStd(fact.label) + QStringLiteral(": ") + fromStd(fact.text) + QLatin1Char('\n');
    m_text.setObjectName(QStringLiteral("m_text"));
    m_text.setReadOnly(true);
    // This follows setReadOnly, which sets interaction flags of its own; keyboard selection would
    // be lost the other way round.
    m_text.setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_text.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text.setPlainText(lines);
    m_text.setAccessibleName(tr("Drive information"));
    // Tab leaves the text for the buttons instead of staying in it.
    m_text.setTabChangesFocus(true);
    m_btnCopy.setObjectName(QStringLiteral("m_btnCopy"));
    m_btnClose.setObjectName(QStringLiteral("m_btnClose"));
    m_btnClose.setDefault(true);
    connect(&m_btnCopy, &QPushButton::clicked, this,
            [this] { placeReportOnClipboard(text().toStdString()); });
    connect(&m_btnClose, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(&m_btnCopy);
    buttons->addWidget(&m_btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&m_text);
    layout->addLayout(buttons);
    setTabOrder(&m_text, &m_btnCopy);
    setTabOrder(&m_btnCopy, &m_btnClose);
    const QFontMetrics metrics(m_text.font());
    resize(metrics.averageCharWidth() * 90, metrics.lineSpacing() * 18);
}

Json driveFactsNow(const std::string& driveRoot,
                   StorageStack (*probeStack)(const std::string& directory),
                   DriveHealthSource* health)
{
    RunEnd end;
    // The storage stack comes first because the conditions and the drive records are both read
    // from it. A null probeStack means probeStorageStack.
    end.storage = probeStack ? probeStack(driveRoot) : probeStorageStack(driveRoot);
    end.conditions = readRunConditions(driveRoot, end.storage);
    end.drives = readDriveRecords(end.storage, DriveReading{{}, health, false});
    Json run;
    run["storage"] = storageJson(end.storage);
    setDriveFacts(run, end);
    return run;
}

}  // namespace velmora
