// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The drive list as a user reads it: every drive told apart while the list is
// closed, and the hint naming the selected drive whole.

#include "engine/platform/printable_text.h"
#include "engine/storage/storage_stack.h"
#include "res/strings.h"
#include "ui/bench_dialog.h"

namespace velmora {

namespace {

// The right-hand column grows by this much at a time, up to this width.
constexpr int kColumnStepPx = 10;
constexpr int kWidestColumnPx = 3 * kListWidthPx;

}  // namespace

// Two drives that look alike closed ("…/data" twice) widen the right-hand
// column, the lists and radios with it; the test buttons stay where they are.
void BenchDialog::widenColumnForDrives()
{
    int widthPx = m_comboDrive.width();
    while (!m_comboDrive.closedItemsDistinct() && widthPx < kWidestColumnPx) {
        widthPx = std::min(widthPx + kColumnStepPx, kWidestColumnPx);
        for (QComboBox* list : lists()) list->resize(widthPx, list->height());
    }
    for (QRadioButton* radio : {&m_radioOpsPerMin, &m_radioKBPerSec})
        radio->resize(widthPx, radio->height());
}

// The hint, and what screen readers are told, name the selected drive whole:
// its path and kind, what lies under it, and its free space.
void BenchDialog::describeSelectedDrive()
{
    QStringList lines{loadResourceString(kStringHintDrive)};
    const DriveItem* drive = m_comboDrive.currentDrive();
    if (drive) {
        const StorageStack stack = m_options.probeStack ? m_options.probeStack(drive->rootPath)
                                                        : probeStorageStack(drive->rootPath);
        lines << tr("Storage: %1")
                     .arg(QString::fromStdString(withControlsEscaped(describeStack(stack))));
        FileOps& files = m_options.files ? *m_options.files : m_systemFiles;
        SpaceInfo space;
        if (files.freeSpace(drive->rootPath, &space).ok())
            lines << tr("%1 MB free")
                         .arg(QLocale().toString(static_cast<qulonglong>(space.availableBytes >>
                                                                         20)));
    }
    // Screen readers hear the whole item first anyway.
    m_comboDrive.setHint(lines.join(QLatin1Char('\n')));
    if (drive) lines.insert(1, m_comboDrive.currentText());
    m_tip.addTool(&m_comboDrive, lines.join(QLatin1Char('\n')), hintTextColor(), -1, -1);
}

}  // namespace velmora
