// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The capacity check's window during a run: its start, what the worker hands
// over, its end, and the wait for the drive between a kept write and its
// read-back.

#include <algorithm>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "engine/platform/byte_units.h"
#include "engine/platform/printable_text.h"
#include "engine/run/leftovers.h"
#include "engine/verify/capacity_verdict.h"
#include "kinds/verify/verify_json.h"
#include "ui/capacity_dialog.h"
#include "ui/size_list.h"

namespace velmora {

// Starts a capacity check on a worker thread, shows its progress and settles the window when it
// ends. onStart and the replug box both go through startRun, which hands the check to the worker
// with the window itself as host. Samples and maps come back through fields guarded by
// m_pendingMutex, and takePending moves them into the timeline and the map picture. finishRun then
// replaces that running picture with the finished outcome. A write that kept its files, or a start
// that found such files waiting, sets m_askReplug.
void CapacityDialog::onStart()
{
    // Asked first, so a press during a run cannot reach startRun, which would overwrite
    // m_runSettings while the worker reads it.
    if (isBusy()) {
        stopRun();
        return;
    }
    if (!m_drive) return;
    CapacitySettings settings;
    // An entry without a value, or with 0, leaves amountBytes at its default. The count is widened
    // before the multiplication: 4 GiB is 4294967296 bytes, one more than 32 bits hold.
    if (const uint32_t gib = selectedValue(m_comboAmount).value_or(0))
        settings.amountBytes = uint64_t{gib} * kGiB;
    settings.keep = m_checkReplug.isChecked();
    startRun(settings);
}

bool CapacityDialog::keptFilesWait(const std::string& driveRoot)
{
    // Other kinds of leftovers do not count, and the first one waiting settles the answer.
    for (const Leftover& leftover : findLeftovers(driveRoot))
        if (leftover.waitingToBeVerified) return true;
    return false;
}

void CapacityDialog::startRun(const CapacitySettings& settings)
{
    // Set before the worker starts, because the worker's lambda reads this member rather than a
    // copy.
    m_runSettings = settings;
    // A true left from an earlier start would make finishRun drop this run's outcome.
    m_filesWait = false;
    m_redraw.start();
    // m_drive must hold a drive here; both callers check it. The lambda copies the request, so a
    // later change of drive does not move a run under way.
    const RunRequest request{m_drive->rootPath};
    startOnWorker<CapacityCheckOutcome>(
        [this, request] {
            // Files a kept check left wait on the drive: their read-back comes
            // first. Looking for them reads the drive, which may not answer.
            if (m_runSettings.keep && keptFilesWait(*request.driveRoot)) {
                // The empty outcome only fills the return type: finishRun sees the flag and leaves
                // before reading it.
                m_filesWait = true;
                return CapacityCheckOutcome{};
            }
            // Widgets belong to the window's thread, so the clearing is handed over. It comes
            // after the search, so a start that finds waiting files leaves the last run on show.
            windowCalls().call([this] { clearShown(); });
            FileOps& files = m_options.files ? *m_options.files : m_systemFiles;
            TickSource& tick = m_options.tick ? *m_options.tick : m_systemTick;
            CapacityCheckEnvironment env{
                frameSetting(files, tick, m_options.probeStack, m_options.sleepInhibitor)};
            env.engineFactory = m_options.engineFactory;
            env.intervalMs = m_options.intervalMs;
            env.fileBytes = m_options.fileBytes;
            return runCapacityCheck(*this, request, m_runSettings, env);
        },
        [this](CapacityCheckOutcome& outcome) { finishRun(outcome); });
}

// What the last run showed goes as the next begins; the read-back of files
// this window kept goes on the chart beside their write.
void CapacityDialog::clearShown()
{
    // m_outcome is still the previous run's here, since only finishRun replaces it.
    const bool afterKeep = m_runSettings.verifyKept && m_outcome.mode == CapacityMode::Keep &&
                           !m_outcome.keptDirectory.empty();
    if (afterKeep) {
        m_timeline.readSamples.clear();
    } else {
        m_timeline = SustainedRunOutcome{};
    }
    {
        // Whatever the last run left pending would otherwise be drawn into the new one.
        const std::lock_guard lock(m_pendingMutex);
        m_pending.clear();
        m_pendingMap.reset();
    }
    m_chart.update();
    // A total of 0 makes progressText give the phase alone until the first map arrives.
    m_map.setPicture(mapPictureOf(0, 0, {}));
    m_reading = false;
    m_labelVerdict.setText(tr("Starting…"));
    m_labelReport.clear();
}

void CapacityDialog::enableControls(bool enable)
{
    enableControlsFromRun(enable);
}

void CapacityDialog::testStarting(const std::string& name, int number, int count)
{
    showTestStarting(name, number, count);
    // Worked out on the worker, so the lambda carries a plain bool and does not depend on the name
    // reference living on.
    const bool reading = name.ends_with("read-back");
    windowCalls().call([this, reading] {
        m_reading = reading;
        m_labelVerdict.setText(progressText());
    });
}

void CapacityDialog::sampleTaken(const SustainedSample& sample, bool readBack)
{
    const std::lock_guard lock(m_pendingMutex);
    // Samples are appended in order, which takePending relies on when it takes the last one's byte
    // count as the newest.
    m_pending.emplace_back(sample, readBack);
}

void CapacityDialog::spaceChecked(const SpaceMap& map)
{
    const std::lock_guard lock(m_pendingMutex);
    // A newer map replaces one not yet shown, as takePending puts it in place of the whole old map
    // anyway.
    m_pendingMap = map;
}

// On the window's thread, a few times a second: what the worker handed over
// since, drawn.
void CapacityDialog::takePending()
{
    std::vector<std::pair<SustainedSample, bool>> taken;
    std::optional<SpaceMap> map;
    {
        const std::lock_guard lock(m_pendingMutex);
        // Swapping holds the lock only briefly, so the worker is not kept waiting while the window
        // draws.
        taken.swap(m_pending);
        map.swap(m_pendingMap);
    }
    if (taken.empty() && !map) return;
    SpaceMapPicture picture = m_map.picture();
    for (const auto& [sample, readBack] : taken) {
        (readBack ? m_timeline.readSamples : m_timeline.samples).push_back(sample);
        // Read-back samples leave writtenBytes alone, because progressText uses it as the total to
        // read.
        if (!readBack) picture.writtenBytes = sample.bytesWritten;
    }
    if (map) {
        const uint64_t mapBytes = map->cellBytes() * map->cells().size();
        // The total only grows here: after clearShown it is 0, so the first map sets it, and a
        // smaller map later does not lower it.
        picture.totalBytes = std::max(picture.totalBytes, mapBytes);
        // Kept files are all written; the write's own map is as yet of what it will write.
        if (m_runSettings.verifyKept) picture.writtenBytes = mapBytes;
        picture.map = std::move(*map);
    }
    m_map.setPicture(std::move(picture));
    m_chart.update();
    // Comes last, since the text is worked out from the picture and samples just stored.
    m_labelVerdict.setText(progressText());
}

QString CapacityDialog::progressText() const
{
    const SpaceMapPicture& picture = m_map.picture();
    const std::vector<SustainedSample>& read = m_timeline.readSamples;
    // In a read-back the samples' bytesWritten counts the bytes read so far.
    const uint64_t done =
        m_reading ? (read.empty() ? 0 : read.back().bytesWritten) : picture.writtenBytes;
    const uint64_t total = m_reading ? picture.writtenBytes : picture.totalBytes;
    const QString phase = m_reading ? tr("Reading back…") : tr("Writing…");
    if (total == 0) return phase;
    // Clamped so that it cannot pass 100, and rounded down: 700 of 1100 gives 63.
    const int percent = static_cast<int>(std::min<uint64_t>(done, total) * 100 / total);
    return tr("%1 %2 of %3 (%4 %)")
        .arg(phase, QString::fromStdString(decimalSizeText(done)),
             QString::fromStdString(decimalSizeText(total)))
        .arg(percent);
}

void CapacityDialog::finishRun(CapacityCheckOutcome& outcome)
{
    m_redraw.stop();
    {
        // The outcome carries the whole run's samples and map, so what is still pending is not
        // needed.
        const std::lock_guard lock(m_pendingMutex);
        m_pending.clear();
        m_pendingMap.reset();
    }
    // Nothing ran, so the last outcome and its curves stay as they are.
    if (m_filesWait) {
        m_askReplug = true;
        return;
    }
    // Compared before m_outcome is overwritten below. Only a read-back of the very directory the
    // last run kept leaves that run's write curve standing.
    const bool afterKeep = outcome.mode == CapacityMode::VerifyKept &&
                           m_outcome.mode == CapacityMode::Keep &&
                           m_outcome.keptDirectory == outcome.keptDirectory;
    if (!afterKeep) {
        m_timeline.samples = outcome.writeSamples;
        m_timeline.findings = outcome.writeFindings;
    }
    m_timeline.readSamples = outcome.readSamples;
    m_outcome = outcome;
    m_chart.update();
    // A write that ended at 3 of 10 GB is drawn over 10; a read-back is drawn over what had been
    // written.
    const uint64_t total =
        outcome.mode == CapacityMode::VerifyKept ? outcome.writtenBytes : outcome.targetBytes;
    m_map.setPicture(mapPictureOf(total, outcome.writtenBytes, outcome.map));
    showOutcome();
    // Any other verdict also clears a request left from an earlier run.
    m_askReplug = capacityVerdict(outcome) == CapacityVerdict::Kept;
    // A run that ended before its first sample leaves no history entry.
    if (!outcome.writeSamples.empty() || !outcome.readSamples.empty())
        keepRunInHistory(m_options.history.storePath, outcome, VerifyJson(m_runSettings, outcome),
                         reportText());
}

// The verdict in words over its figures.
void CapacityDialog::showOutcome()
{
    // The first line is the verdict, so the report must have at least one line.
    const std::vector<std::string> lines = capacityReportLines(m_outcome);
    m_labelVerdict.setText(QString::fromStdString(withControlsEscaped(lines.front())));
    QStringList figures;
    for (size_t i = 1; i < lines.size(); ++i)
        figures << QString::fromStdString(withControlsEscaped(lines[i]));
    m_labelReport.setText(figures.join(QLatin1Char('\n')));
}

// Window-modal, so that the window waits with it; Read Back (Enter) reads the
// files back, Later (Escape) leaves them waiting on the drive.
void CapacityDialog::askForReplug()
{
    auto* box = new QMessageBox(
        QMessageBox::Information, idleTitle(),
        tr("The files are written and kept on the drive.\n\n"
           "Unplug the drive and plug it in again (or unmount and mount it), then press Read "
           "Back: reading them back then shows whether the drive kept them or only its cache "
           "did.\n\n"
           "Later leaves them on the drive, waiting to be verified; Start with the choice "
           "made reads them back."),
        QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("replugBox"));
    QPushButton* readBack = box->addButton(tr("Read Back"), QMessageBox::AcceptRole);
    readBack->setObjectName(QStringLiteral("replugReadBack"));
    QPushButton* later = box->addButton(tr("Later"), QMessageBox::RejectRole);
    later->setObjectName(QStringLiteral("replugLater"));
    box->setDefaultButton(readBack);
    box->setEscapeButton(later);
    // The box deletes itself once closed, and the QPointer m_replugBox then turns null.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    connect(box, &QMessageBox::finished, this, [this, box, readBack] {
        // Every way out but Read Back counts as Later. The drive is checked again because it may
        // have been unset while the box was open, and startRun dereferences it.
        if (box->clickedButton() != readBack || !m_drive) {
            m_labelReport.setText(m_labelReport.text() + QLatin1Char('\n') +
                                  tr("The kept files wait on the drive: Start with the choice "
                                     "made reads them back."));
            return;
        }
        CapacitySettings settings;
        // With keep instead, startRun would find the same files waiting and end without reading
        // them.
        settings.verifyKept = true;
        startRun(settings);
    });
    m_replugBox = box;
    box->open();
}

}  // namespace velmora
