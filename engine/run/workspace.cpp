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

std::string NameFor(const std::string& directory, const char* stem, uint32_t tickMs)
{
    char name[32];
    std::snprintf(name, sizeof name, "%s.%08X", stem, tickMs);
    return JoinPath(directory, name);
}

}  // namespace

Errno Workspace::ChooseFreeName(const std::string& directory, const char* stem,
                                     std::string* path)
{
    uint32_t tickMs = m_tick.NowMs();
    std::string candidate = NameFor(directory, stem, tickMs);
    uint32_t namesTried = 1;
    while (m_files.Exists(candidate)) {
        uint32_t nextMs = m_tick.NowMs();
        for (uint32_t same = 1; nextMs == tickMs && same < kMaxSameTickReadings; ++same)
            nextMs = m_tick.NowMs();
        if (nextMs == tickMs || ++namesTried > kMaxNamesTried) return Errno(EEXIST);
        tickMs = nextMs;
        candidate = NameFor(directory, stem, tickMs);
    }
    *path = candidate;
    return {};
}

Errno Workspace::MakeWorkDirectory(const std::string& driveRoot)
{
    // Another run may take the free name between the look and the mkdir (two
    // runs started in the same millisecond): then the next free name is tried.
    for (uint32_t attempt = 0; attempt < kMaxNamesTried; ++attempt) {
        const Errno chosen = ChooseFreeName(driveRoot, "TRUSKEL", &m_workDirectoryPath);
        if (!chosen.ok()) return chosen;
        const Errno made = m_files.CreateDirectory(m_workDirectoryPath);
        m_directoryMade = made.ok();
        if (m_directoryMade) {
            // A file system without locks, or a lock lost to a remover that
            // looked in the instant since the mkdir, leaves the run unlocked:
            // it goes on, its files are its own either way.
            m_directoryLock = m_files.LockDirectory(m_workDirectoryPath);
            // Copy-on-write first: btrfs refuses it on a directory already
            // marked "no compression", and data written in place is never
            // compressed anyway (the compression switch then changes nothing).
            m_copyOnWriteError = m_files.SetDirectoryCopyOnWriteOff(m_workDirectoryPath);
            m_files.SetDirectoryCompressionOff(m_workDirectoryPath);
            return {};
        }
        if (made.code() != EEXIST) return made;
    }
    return Errno(EEXIST);
}

Errno Workspace::MakeWorkFileName()
{
    if (m_workDirectoryPath.empty()) return Errno(ENOENT);
    return ChooseFreeName(m_workDirectoryPath, "VELMORA", &m_workFilePath);
}

Errno Workspace::CreateWorkFile()
{
    FileHandle file = m_files.Open(m_workFilePath, Access::ReadWrite, Disposition::CreateNew, true);
    if (!file.valid()) return file.error();
    if (m_files.IsCompressed(m_workFilePath)) m_files.SetCompressionOff(file);
    m_files.Seek(file, 0);
    // Settling the new file's length on the drive; a failure there shows in
    // the first test that uses the file.
    (void)m_files.SetEndOfFile(file);
    (void)m_files.Flush(file);
    return {};
}

Errno Workspace::DeleteWorkFile()
{
    if (m_workFilePath.empty()) return {};
    return m_files.DeleteFile(m_workFilePath);
}

Errno Workspace::RemoveWorkDirectory()
{
    if (!m_directoryMade) return {};
    const Errno removed = m_files.RemoveDirectory(m_workDirectoryPath);
    if (removed.ok()) m_directoryMade = false;
    m_directoryLock.Close();
    return removed;
}

}  // namespace velmora
