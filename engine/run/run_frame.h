// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The frame every kind of run goes through: the sleep lock, the window's
// controls, the work directory and its lock, the storage under it, the
// kind's body, the clean-up whatever ended the run, and what earlier runs
// left. A kind of run gives only its body and keeps its own records.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/platform_file.h"
#include "engine/platform/sleep_inhibitor.h"
#include "engine/platform/tick_source.h"
#include "engine/run/run_end.h"
#include "engine/run/workspace.h"
#include "engine/storage/device_counters.h"
#include "engine/storage/drive_health.h"
#include "engine/storage/storage_stack.h"

namespace velmora {

// What every kind of run is asked for, taken on the window's thread (or from
// the runner's options) before the run starts; the kind's own settings come
// beside it. A list with nothing selected gives nothing.
struct RunRequest {
    std::optional<std::string> driveRoot;  // the drive's root path
};

// What every run needs of its window (or of the runner, or a test).
class RunControls {
public:
    virtual ~RunControls() = default;
    virtual void enableControls(bool enable) = 0;
    // A test is about to start: its name ("Random Read"), its place and the count.
    virtual void testStarting(const std::string& /*name*/, int /*number*/, int /*count*/) {}
};

// Where a run measures through, shared by every kind.
struct RunSetting {
    FileOps& files;
    TickSource& tick;                           // also names the work directory
    const std::atomic<bool>* cancel = nullptr;  // ends the current test at its next transfer
    // What lies under the work directory; nullptr for the system's own answer.
    // Tests give a stack of their own, so a run's verdicts do not depend on
    // where the test machine keeps /tmp.
    StorageStack (*probeStack)(const std::string& directory) = nullptr;
    // Keeps the machine from sleeping from the start of the run to its end,
    // also when a test fails or the run is stopped; nullptr: no lock.
    SleepInhibitor* sleepInhibitor = nullptr;
    // Reads the drives' health at the start (and after the writes of a kind
    // that proves them); nullptr: the drives' health is not read.
    DriveHealthSource* driveHealth = nullptr;
    bool keepSerial = false;  // the drives' serials kept in the run, not only their hashes
    SystemRoot sysRoot{};     // where /sys lies: tests give a fixture tree
};

// The body's view of the frame while it runs.
class RunScope {
public:
    RunScope(Workspace& workspace, RunEnd& end, RunControls& controls,
             const RunSetting* setting = nullptr)
        : m_workspace(workspace), m_end(end), m_controls(controls), m_setting(setting)
    {
    }

    Workspace& workspace() const { return m_workspace; }
    RunEnd& end() const { return m_end; }
    const std::string& driveRoot() const { return m_end.driveRoot; }
    void testStarting(const std::string& name, int number, int count) const
    {
        m_controls.testStarting(name, number, count);
    }
    // True once the run is asked to stop; the run then counts as cancelled.
    bool stopRequested() const;
    // A failure outside a test: message + ": " + the system's words.
    void fail(const std::string& path, Errno error, const std::string& message) const;
    // The sentence that refuses neededBytes more in the work directory, or
    // nullopt when they fit beside the room kept free.
    std::optional<std::string> spaceShortage(uint64_t neededBytes,
                                             const std::string& purpose) const;
    // The I/O counters of the devices at the bottom of the storage now and a
    // quiet moment later; read before and after a test, they tell what the
    // drive itself moved, and what other I/O moved around it.
    DeviceCounters deviceCounters() const { return watchDeviceCounters(m_bottomDevices); }
    // The storage is known: its bottom devices are the ones counted.
    void storageKnown() { m_bottomDevices = bottomDevices(m_end.storage); }
    // Before the run's first write into the work file: whether its blocks
    // are fresh. The first call counts.
    void noteWorkFileBlocks() const;
    // After a write of `bytesWritten` through to the drive: the drives'
    // health again and what their own counters say of it.
    void proveDriveWrites(uint64_t bytesWritten) const;
    // How this run reads its drives.
    DriveReading driveReading() const;

private:
    Workspace& m_workspace;
    RunEnd& m_end;
    RunControls& m_controls;
    const RunSetting* m_setting;
    std::vector<std::string> m_bottomDevices;
};

// A kind of run's own steps inside the frame.
class RunBody {
public:
    virtual ~RunBody() = default;
    // Before anything is made on the drive; false ends the run untested,
    // with the failure it recorded.
    virtual bool prepare(const RunScope& /*scope*/) { return true; }
    // In the work directory, with the work file's name chosen and the storage
    // under it known. What it makes there it removes; the frame removes the
    // directory.
    virtual void run(const RunScope& scope) = 0;
};

// One run of `body` on driveRoot, its end written into `end` (the kind's
// outcome): takes the sleep lock, disables the controls, makes the work
// directory and chooses the work file's name in it, reads the storage under
// it, runs the body, removes the work directory whatever ended the run
// (unless the body kept it, Workspace::keepWorkDirectory) and
// syncs the file system so the room it gave back shows as free, looks for
// what earlier runs left (unless the run was stopped) and enables the
// controls again.
void runInFrame(const std::string& driveRoot, Workspace& workspace, RunControls& controls,
                const RunSetting& setting, RunBody& body, RunEnd& end);

}  // namespace velmora
