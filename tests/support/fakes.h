// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Test doubles for the engine's platform layer: a clock moved by hand and a
// file layer that passes every call to the real one unless a test says the
// call is to fail (or to take time).

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/platform_file.h"
#include "engine/platform/tick_source.h"

namespace velmora::test {

class ManualTick final : public TickSource {
public:
    explicit ManualTick(uint32_t startMs = 0) : currentMs(startMs) {}
    uint32_t nowMs() override
    {
        ++reads;
        if (onRead) onRead(*this);
        return currentMs;
    }
    void advance(uint32_t ms) { currentMs += ms; }

    uint32_t currentMs;
    int reads = 0;
    std::function<void(ManualTick&)> onRead;  // e.g. advance on every reading
};

enum class Call {
    Open,
    Read,
    Write,
    Seek,
    SetEndOfFile,
    Flush,
    Close,
    DeleteFile,
    CreateDirectory,
    RemoveDirectory,
    Exists,
    IsCompressed,
    SetCompressionOff,
    WriteWholeFileBuffered,
    Allocate,
    SizeOf,
    Free,
    CachedPages,
    DropCachedPages,
    SetCopyOnWriteOff,
    FreeSpace,
    LockDirectory,
    SyncFileSystem
};

// Wraps a real FileOps. `fault` returns an errno to make the call fail with,
// or 0 to let it through; `before` runs ahead of every call (a clock can be
// moved there). `calls[kind]` counts the calls made so far, including this one.
// Handles and buffers it hands out close and free through it. A Free is only
// counted, never failed or announced: it may come when a workspace goes, after
// the test's hooks are gone.
class FaultyFiles final : public FileOps {
public:
    explicit FaultyFiles(FileOps& real) : m_real(real) {}

    std::function<int(Call, const std::string& path, int callNumber)> fault;
    std::function<void(Call, const std::string& path)> before;
    // Runs ahead of every Read and Write with the handle as it stands (its
    // position is where the transfer happens).
    std::function<void(Call, const FileHandle&, uint32_t countBytes)> beforeTransfer;
    // Cuts a Read or Write down to the bytes it returns (0: a transfer that
    // succeeds with nothing done); the real layer moves only those.
    std::function<uint32_t(Call, uint32_t countBytes)> transferLimitBytes;
    // CachedPages: (resident, total) to report in place of the system's answer.
    std::optional<std::pair<uint64_t, uint64_t>> cachedPagesAnswer;
    std::map<Call, int> calls;
    // Open: turn an O_DIRECT request into the EINVAL fallback path.
    bool refuseDirect = false;
    // FreeSpace: answer this instead of asking the file system.
    std::optional<SpaceInfo> freeSpaceAnswer;

    Errno read(FileHandle& f, void* b, uint32_t n, uint32_t* done) override
    {
        if (beforeTransfer) beforeTransfer(Call::Read, f, n);
        if (const Errno e = injected(Call::Read, pathOf(f)); !e.ok()) {
            if (done) *done = 0;
            return e;
        }
        return m_real.read(f, b, limited(Call::Read, n), done);
    }
    Errno write(FileHandle& f, const void* b, uint32_t n, uint32_t* done) override
    {
        if (beforeTransfer) beforeTransfer(Call::Write, f, n);
        if (const Errno e = injected(Call::Write, pathOf(f)); !e.ok()) {
            if (done) *done = 0;
            return e;
        }
        return m_real.write(f, b, limited(Call::Write, n), done);
    }
    void seek(FileHandle& f, uint64_t pos) override
    {
        if (injected(Call::Seek, pathOf(f)).ok()) m_real.seek(f, pos);
    }
    Errno setEndOfFile(FileHandle& f) override
    {
        return through(Call::SetEndOfFile, pathOf(f), [&] { return m_real.setEndOfFile(f); });
    }
    Errno flush(FileHandle& f) override
    {
        return through(Call::Flush, pathOf(f), [&] { return m_real.flush(f); });
    }
    Errno deleteFile(const std::string& p) override
    {
        return through(Call::DeleteFile, p, [&] { return m_real.deleteFile(p); });
    }
    Errno createDirectory(const std::string& p) override
    {
        return through(Call::CreateDirectory, p, [&] { return m_real.createDirectory(p); });
    }
    Errno removeDirectory(const std::string& p) override
    {
        return through(Call::RemoveDirectory, p, [&] { return m_real.removeDirectory(p); });
    }
    // Announced and failed as the calls by path, with the path they reach.
    Errno deleteFileIn(const FileHandle& d, const std::string& name) override
    {
        return through(Call::DeleteFile, directoryPathOf(d) + "/" + name,
                       [&] { return m_real.deleteFileIn(d, name); });
    }
    Errno removeOpenDirectory(const FileHandle& d, const std::string& name) override
    {
        return through(Call::RemoveDirectory, directoryPathOf(d),
                       [&] { return m_real.removeOpenDirectory(d, name); });
    }
    bool exists(const std::string& p) override
    {
        return injected(Call::Exists, p).ok() && m_real.exists(p);
    }
    bool isCompressed(const std::string& p) override
    {
        return injected(Call::IsCompressed, p).ok() && m_real.isCompressed(p);
    }
    bool journalsData(const std::string& p) override { return m_real.journalsData(p); }
    Errno sizeOf(const FileHandle& f, uint64_t* sizeBytes) override
    {
        return through(Call::SizeOf, pathOf(f), [&] { return m_real.sizeOf(f, sizeBytes); });
    }
    Errno dropCachedPages(const FileHandle& f) override
    {
        return through(Call::DropCachedPages, pathOf(f), [&] { return m_real.dropCachedPages(f); });
    }
    Errno cachedPages(const std::string& p, uint64_t* resident, uint64_t* total) override
    {
        return through(Call::CachedPages, p, [&] {
            if (!cachedPagesAnswer) return m_real.cachedPages(p, resident, total);
            *resident = cachedPagesAnswer->first;
            *total = cachedPagesAnswer->second;
            return Errno();
        });
    }
    void setCompressionOff(const FileHandle& f) override
    {
        if (injected(Call::SetCompressionOff, pathOf(f)).ok()) m_real.setCompressionOff(f);
    }
    void setDirectoryCompressionOff(const std::string& p) override
    {
        if (injected(Call::SetCompressionOff, p).ok()) m_real.setDirectoryCompressionOff(p);
    }
    Errno setDirectoryCopyOnWriteOff(const std::string& p) override
    {
        return through(Call::SetCopyOnWriteOff, p,
                       [&] { return m_real.setDirectoryCopyOnWriteOff(p); });
    }
    Errno freeSpace(const std::string& p, SpaceInfo* info) override
    {
        return through(Call::FreeSpace, p, [&] {
            if (!freeSpaceAnswer) return m_real.freeSpace(p, info);
            *info = *freeSpaceAnswer;
            return Errno();
        });
    }
    Errno syncFileSystem(const std::string& p) override
    {
        return through(Call::SyncFileSystem, p, [&] { return m_real.syncFileSystem(p); });
    }
    Errno writeWholeFileBuffered(const std::string& p, const void* b, size_t n) override
    {
        return through(Call::WriteWholeFileBuffered, p,
                       [&] { return m_real.writeWholeFileBuffered(p, b, n); });
    }

protected:
    FileHandle openFile(const std::string& path, Access access, Disposition disposition,
                        bool unbuffered) override
    {
        if (const Errno e = injected(Call::Open, path); !e.ok()) return FileHandle(e);
        FileHandle h = m_real.open(path, access, disposition, unbuffered && !refuseDirect);
        m_paths[h.fd()] = path;
        return h;
    }
    FileHandle openLockedDirectory(const std::string& path) override
    {
        if (const Errno e = injected(Call::LockDirectory, path); !e.ok()) return FileHandle(e);
        FileHandle h = m_real.lockDirectory(path);
        if (h.valid()) m_directoryLocks[h.fd()] = path;
        return h;
    }
    void closeFile(const FileHandle& f) override
    {
        // A workspace lets its directory's lock go when it goes, which may be
        // after the test's hooks are gone: passed on, never announced.
        if (m_directoryLocks.erase(f.fd())) {
            closeFileOn(m_real, f);
            return;
        }
        (void)injected(Call::Close, pathOf(f));  // counted and announced; a close cannot fail
        m_paths.erase(f.fd());
        closeFileOn(m_real, f);
    }
    PageBuffer mapPages(size_t n) override
    {
        const Errno e = injected(Call::Allocate, "");
        return e.ok() ? m_real.allocatePages(n) : PageBuffer(e);
    }
    void unmapPages(void* p, size_t n) override
    {
        ++calls[Call::Free];
        unmapPagesOn(m_real, p, n);
    }

private:
    // Counts the call, runs `before` and asks `fault` whether it is to fail.
    Errno injected(Call call, const std::string& path)
    {
        int number = ++calls[call];
        if (before) before(call, path);
        return Errno(fault ? fault(call, path, number) : 0);
    }
    template <typename Real>
    Errno through(Call call, const std::string& path, Real&& real)
    {
        const Errno e = injected(call, path);
        return e.ok() ? real() : e;
    }
    uint32_t limited(Call call, uint32_t countBytes) const
    {
        return transferLimitBytes ? std::min(countBytes, transferLimitBytes(call, countBytes))
                                  : countBytes;
    }
    std::string pathOf(const FileHandle& f) const
    {
        auto it = m_paths.find(f.fd());
        return it == m_paths.end() ? std::string() : it->second;
    }
    std::string directoryPathOf(const FileHandle& d) const
    {
        auto it = m_directoryLocks.find(d.fd());
        return it == m_directoryLocks.end() ? std::string() : it->second;
    }

    FileOps& m_real;
    std::map<int, std::string> m_paths;
    std::map<int, std::string> m_directoryLocks;  // LockDirectory's handles and their paths
};

// The real layer on a file system that refuses O_DIRECT the way the kernel
// does: the open with O_CREAT has made the file when it fails with EINVAL.
class NoDirectFiles final : public SystemFiles {
public:
    int refusedOpens = 0;

protected:
    int systemOpen(const char* path, int flags, unsigned mode) override
    {
        if (!(flags & O_DIRECT)) return SystemFiles::systemOpen(path, flags, mode);
        int fd = SystemFiles::systemOpen(path, flags & ~O_DIRECT, mode);
        if (fd < 0) return fd;
        ::close(fd);
        ++refusedOpens;
        errno = EINVAL;
        return -1;
    }
};

}  // namespace velmora::test
