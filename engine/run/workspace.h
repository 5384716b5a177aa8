// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// One run's place on the drive: the work directory and the work file in it.
// It chooses free names and makes and removes what it made; a kind of run
// keeps its buffers itself, and its tests do the timing.

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/platform/platform_file.h"
#include "engine/platform/tick_source.h"

namespace velmora {

class Workspace {
public:
    // Going away lets the directory's lock go and deletes nothing on the drive.
    Workspace(FileOps& files, TickSource& tick) : m_files(files), m_tick(tick) {}
    virtual ~Workspace() = default;
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Chooses a free TRUSKEL.XXXXXXXX name in driveRoot, creates it (0700),
    // locks it for as long as the workspace has it (so no other run takes it
    // for an earlier run's leftover) and switches compression and
    // copy-on-write off on it; a name taken between
    // the choice and the creation is passed over for the next free one. EEXIST
    // when no free name turned up. Copy-on-write that stays on is no error
    // here: copyOnWriteError() keeps the reason.
    Errno makeWorkDirectory(const std::string& driveRoot);
    // Chooses a free VELMORA.XXXXXXXX name in the work directory; ENOENT
    // before there is one.
    Errno makeWorkFileName();
    // Creates the work file empty. Only a failed creation is an error; the
    // tests that open the file meet anything else that went wrong.
    Errno createWorkFile();
    Errno deleteWorkFile();
    // Deletes a file the run made in the work directory through the
    // directory's descriptor, held from its making, so the file goes also
    // where the path no longer leads to the drive (umount -l during the run).
    // Elsewhere, or without the descriptor, by its path.
    Errno deleteFile(const std::string& path);
    // Removes the work directory only if this workspace made it (through its
    // descriptor too) and it is not kept, then lets its lock go.
    Errno removeWorkDirectory();
    // The work directory stays on the drive with what is in it, for a run
    // that leaves its files on purpose (they name themselves to the
    // leftovers rule): removing it then only lets its lock go.
    void keepWorkDirectory() { m_directoryKept = m_directoryMade; }
    bool workDirectoryKept() const { return m_directoryKept; }

    // Why copy-on-write is still on in the work directory; ok when it is off
    // or the file system has no such switch.
    Errno copyOnWriteError() const { return m_copyOnWriteError; }

    const std::string& workDirectoryPath() const { return m_workDirectoryPath; }
    const std::string& workFilePath() const { return m_workFilePath; }
    FileOps& files() const { return m_files; }
    TickSource& tick() const { return m_tick; }

    // Set from outside (a signal) to end the current test at its next transfer.
    void setCancelFlag(const std::atomic<bool>* cancel) { m_cancel = cancel; }
    bool cancelled() const { return m_cancel && m_cancel->load(std::memory_order_relaxed); }

private:
    Errno chooseFreeName(const std::string& directory, const char* stem, std::string* path);

    FileOps& m_files;
    TickSource& m_tick;
    std::string m_workDirectoryPath;
    std::string m_workFilePath;
    const std::atomic<bool>* m_cancel = nullptr;
    FileHandle m_directoryLock;
    bool m_directoryMade = false;
    bool m_directoryKept = false;
    Errno m_copyOnWriteError;
};

}  // namespace velmora
