// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/run/workspace.h"

#include <cerrno>
#include <cstdio>

#include "engine/platform/paths.h"

namespace velmora {

namespace {

// A real tick moves on every millisecond; one that has not moved after this
// many readings is stuck, and waiting longer cannot free the name.
constexpr uint32_t kMaxSameTickReadings = 1'000'000;
// Taken names in a row before the choice gives up (about ten seconds of a real tick).
constexpr uint32_t kMaxNamesTried = 10'000;

std::string nameFor(const std::string& directory, const char* stem, uint32_t tickMs)
{
    char name[32];
    std::snprintf(name, sizeof name, "%s.%08X", stem, tickMs);
    return joinPath(directory, name);
}

}  // namespace

Errno Workspace::chooseFreeName(const std::string& directory, const char* stem, std::string* path)
{
    uint32_t tickMs = m_tick.nowMs();
    std::string candidate = nameFor(directory, stem, tickMs);
    uint32_t namesTried = 1;
    while (m_files.exists(candidate)) {
        uint32_t nextMs = m_tick.nowMs();
        for (uint32_t same = 1; nextMs == tickMs && same < kMaxSameTickReadings; ++same)
            nextMs = m_tick.nowMs();
        if (nextMs == tickMs || ++namesTried > kMaxNamesTried) return Errno(EEXIST);
        tickMs = nextMs;
        candidate = nameFor(directory, stem, tickMs);
    }
    *path = candidate;
    return {};
}

Errno Workspace::makeWorkDirectory(const std::string& driveRoot)
{
    // Another run may take the free name between the look and the mkdir (two
    // runs started in the same millisecond): then the next free name is tried.
    for (uint32_t attempt = 0; attempt < kMaxNamesTried; ++attempt) {
        const Errno chosen = chooseFreeName(driveRoot, "TRUSKEL", &m_workDirectoryPath);
        if (!chosen.ok()) return chosen;
        const Errno made = m_files.createDirectory(m_workDirectoryPath);
        m_directoryMade = made.ok();
        if (m_directoryMade) {
            // A file system without locks, or a lock lost to a remover that
            // looked in the instant since the mkdir, leaves the run unlocked:
            // it goes on, its files are its own either way.
            m_directoryLock = m_files.lockDirectory(m_workDirectoryPath);
            // Copy-on-write first: btrfs refuses it on a directory already
            // marked "no compression", and data written in place is never
            // compressed anyway (the compression switch then changes nothing).
            m_copyOnWriteError = m_files.setDirectoryCopyOnWriteOff(m_workDirectoryPath);
            m_files.setDirectoryCompressionOff(m_workDirectoryPath);
            return {};
        }
        if (made.code() != EEXIST) return made;
    }
    return Errno(EEXIST);
}

Errno Workspace::makeWorkFileName()
{
    if (m_workDirectoryPath.empty()) return Errno(ENOENT);
    return chooseFreeName(m_workDirectoryPath, "VELMORA", &m_workFilePath);
}

Errno Workspace::createWorkFile()
{
    FileHandle file = m_files.open(m_workFilePath, Access::ReadWrite, Disposition::CreateNew, true);
    if (!file.valid()) return file.error();
    if (m_files.isCompressed(m_workFilePath)) m_files.setCompressionOff(file);
    m_files.seek(file, 0);
    // Settling the new file's length on the drive; a failure there shows in
    // the first test that uses the file.
    (void)m_files.setEndOfFile(file);
    (void)m_files.flush(file);
    return {};
}

Errno Workspace::deleteWorkFile()
{
    if (m_workFilePath.empty()) return {};
    return deleteFile(m_workFilePath);
}

Errno Workspace::deleteFile(const std::string& path)
{
    const bool inWorkDirectory = m_directoryLock.valid() && !m_workDirectoryPath.empty() &&
                                 parentDirectory(path) == m_workDirectoryPath;
    if (!inWorkDirectory) return m_files.deleteFile(path);
    return m_files.deleteFileIn(m_directoryLock, baseName(path));
}

Errno Workspace::removeWorkDirectory()
{
    if (!m_directoryMade) return {};
    if (m_directoryKept) {
        m_directoryLock.close();
        return {};
    }
    const Errno removed =
        m_directoryLock.valid()
            ? m_files.removeOpenDirectory(m_directoryLock, baseName(m_workDirectoryPath))
            : m_files.removeDirectory(m_workDirectoryPath);
    if (removed.ok()) m_directoryMade = false;
    m_directoryLock.close();
    return removed;
}

}  // namespace velmora
