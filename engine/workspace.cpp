#include "engine/workspace.h"

#include <cerrno>
#include <cstdio>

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

std::string JoinPath(const std::string& directory, const std::string& name)
{
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

BenchWorkspace::BenchWorkspace(FileOps& files, TickSource& tick)
    : m_files(files), m_tick(tick), m_buffer(files.AllocatePages(kBufferBytes))
{
    if (m_buffer.empty()) {
        m_lastError = m_files.LastError() ? m_files.LastError() : ENOMEM;
        return;
    }
    ClassicRandom generator;
    unsigned char* bytes = m_buffer.data();
    for (uint32_t i = 0; i < kBufferBytes; ++i) bytes[i] = static_cast<unsigned char>(generator.Next());
}

bool BenchWorkspace::ChooseFreeName(const std::string& directory, const char* stem,
                                    std::string* path)
{
    uint32_t tickMs = m_tick.NowMs();
    std::string candidate = NameFor(directory, stem, tickMs);
    uint32_t namesTried = 1;
    while (m_files.Exists(candidate)) {
        uint32_t nextMs = m_tick.NowMs();
        for (uint32_t same = 1; nextMs == tickMs && same < kMaxSameTickReadings; ++same)
            nextMs = m_tick.NowMs();
        if (nextMs == tickMs || ++namesTried > kMaxNamesTried) {
            m_lastError = EEXIST;
            return false;
        }
        tickMs = nextMs;
        candidate = NameFor(directory, stem, tickMs);
    }
    *path = candidate;
    return true;
}

bool BenchWorkspace::MakeWorkDirectory(const std::string& driveRoot)
{
    m_lastError = 0;
    // Another run may take the free name between the look and the mkdir (two
    // runs started in the same millisecond): then the next free name is tried.
    for (uint32_t attempt = 0; attempt < kMaxNamesTried; ++attempt) {
        if (!ChooseFreeName(driveRoot, "TRUSKEL", &m_workDirectoryPath)) return false;
        m_directoryMade = m_files.CreateDirectory(m_workDirectoryPath);
        if (m_directoryMade) {
            m_files.SetDirectoryCompressionOff(m_workDirectoryPath);
            return true;
        }
        m_lastError = m_files.LastError();
        if (m_lastError != EEXIST) return false;
    }
    return false;
}

bool BenchWorkspace::MakeWorkFileName()
{
    m_lastError = 0;
    if (m_workDirectoryPath.empty()) return false;
    return ChooseFreeName(m_workDirectoryPath, "VELMORA", &m_workFilePath);
}

void BenchWorkspace::CreateWorkFile()
{
    m_lastError = 0;
    FileHandle file = m_files.Open(m_workFilePath, Access::ReadWrite, Disposition::CreateNew, true);
    if (!file.valid()) {
        m_lastError = m_files.LastError();
        return;
    }
    if (m_files.IsCompressed(m_workFilePath)) m_files.SetCompressionOff(file);
    m_files.Seek(file, 0);
    m_files.SetEndOfFile(file);
    m_files.Flush(file);
}

void BenchWorkspace::DeleteWorkFile()
{
    m_lastError = 0;
    if (!m_workFilePath.empty() && !m_files.DeleteFile(m_workFilePath))
        m_lastError = m_files.LastError();
}

void BenchWorkspace::RemoveWorkDirectory()
{
    m_lastError = 0;
    if (m_directoryMade && !m_files.RemoveDirectory(m_workDirectoryPath))
        m_lastError = m_files.LastError();
    else
        m_directoryMade = false;
}

}  // namespace velmora
