// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/run/run_frame.h"

#include <cerrno>

#include "engine/platform/sleep_lock.h"
#include "engine/run/leftovers.h"
#include "engine/run/run_messages.h"

namespace velmora {

namespace {

// Carries a run from start to end around a body that does the measuring. The body prepares first;
// only then is the work directory made, the storage under it probed, and the conditions and drives
// read from that. The scope shares the workspace and the RunEnd with the body, so failures and a
// stop noted there reach the caller through the same record. Cleanup follows whether or not the
// body ran.
bool makeWorkDirectory(const RunScope& scope)
{
    Workspace& workspace = scope.workspace();
    const std::string& driveRoot = scope.driveRoot();
    if (const Errno error = workspace.makeWorkDirectory(driveRoot); !error.ok()) {
        scope.fail(driveRoot, error, "Cannot create the work directory in " + driveRoot);
        return false;
    }
    if (const Errno error = workspace.makeWorkFileName(); !error.ok()) {
        const std::string& directory = workspace.workDirectoryPath();
        scope.fail(directory, error, "Cannot choose a work file name in " + directory);
        return false;
    }
    return true;
}

// The path is copied before the removal, so the messages can name the directory whatever the
// removal does to the workspace's own string.
void removeWorkDirectory(const RunScope& scope)
{
    const std::string directory = scope.workspace().workDirectoryPath();
    const Errno error = scope.workspace().removeWorkDirectory();
    if (error.code() == ENOENT) {
        // Someone else removed it during the run: nothing is left, but say so.
        scope.fail(directory, error,
                   "The work directory " + directory + " was gone at the end of the run");
    } else if (!error.ok()) {
        scope.fail(directory, error,
                   "Cannot remove the work directory " + directory + " (left on the drive)");
    }
}

}  // namespace

// Asking also records: once the workspace reports a cancel, the stop stays in the RunEnd, where
// runInFrame later looks to decide whether to search for leftovers.
bool RunScope::stopRequested() const
{
    if (m_workspace.cancelled()) m_end.cancelled = true;
    return m_end.cancelled;
}

void RunScope::fail(const std::string& path, Errno error, const std::string& message) const
{
    m_end.failures.push_back(runLevelFailure(path, error, message));
}

DriveReading RunScope::driveReading() const
{
    if (!m_setting) return {};
    return {m_setting->sysRoot, m_setting->driveHealth, m_setting->keepSerial};
}

void RunScope::noteWorkFileBlocks() const
{
    // Does nothing before the conditions are read, and keeps the first known answer; an Unknown
    // one is tried again on the next call.
    if (!m_end.conditions || m_end.conditions->workFileBlocks != WorkFileBlocks::Unknown) return;
    m_end.conditions->workFileBlocks = workFileBlocksOf(m_workspace.workFilePath());
}

void RunScope::proveDriveWrites(uint64_t bytesWritten) const
{
    // The qualifier is needed, as the plain name would find this member and hide the free
    // function.
    velmora::proveDriveWrites(m_end.drives, driveReading(), bytesWritten);
}

std::optional<std::string> RunScope::spaceShortage(uint64_t neededBytes,
                                                   const std::string& purpose) const
{
    return velmora::spaceShortage(m_workspace.files(), m_workspace.workDirectoryPath(),
                                  m_end.driveRoot, neededBytes, purpose);
}

void runInFrame(const std::string& driveRoot, Workspace& workspace, RunControls& controls,
                const RunSetting& setting, RunBody& body, RunEnd& end)
{
    end.started = true;
    end.startedAt = std::chrono::system_clock::now();
    end.driveRoot = driveRoot;
    workspace.setCancelFlag(setting.cancel);
    RunScope scope(workspace, end, controls, &setting);
    // Held until the function returns, so it covers the cleanup too.
    const SleepLock awake(setting.sleepInhibitor);
    controls.enableControls(false);
    // A failed prepare leaves the drive untouched, as the directory is not attempted then.
    if (body.prepare(scope) && makeWorkDirectory(scope)) {
        end.tested = true;
        const std::string& directory = workspace.workDirectoryPath();
        end.storage =
            setting.probeStack ? setting.probeStack(directory) : probeStorageStack(directory);
        scope.storageKnown();
        end.conditions = readRunConditions(directory, end.storage, setting.sysRoot);
        end.drives = readDriveRecords(end.storage, scope.driveReading());
        body.run(scope);
    }
    // Also reached when the directory was made but no work file name could be chosen; tested is
    // still false then, yet there is a directory to remove.
    removeWorkDirectory(scope);
    // What the run removed shows as free for the next run at once.
    if (end.tested) (void)workspace.files().syncFileSystem(driveRoot);
    if (!end.cancelled) end.leftovers = findLeftovers(driveRoot);
    // A kept directory is the run's own result, not an earlier run's leftover.
    if (workspace.workDirectoryKept())
        std::erase_if(end.leftovers, [&](const Leftover& leftover) {
            return leftover.path == workspace.workDirectoryPath();
        });
    // An early return added above would leave the controls disabled.
    controls.enableControls(true);
}

}  // namespace velmora
