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
#include <string>

#include "engine/platform_file.h"

namespace velmora::testing {

class ManualTick final : public TickSource {
public:
    explicit ManualTick(uint32_t startMs = 0) : nowMs(startMs) {}
    uint32_t NowMs() override
    {
        ++reads;
        if (onRead) onRead(*this);
        return nowMs;
    }
    void Advance(uint32_t ms) { nowMs += ms; }

    uint32_t nowMs;
    int reads = 0;
    std::function<void(ManualTick&)> onRead;  // e.g. advance on every reading
};

enum class Call {
    Open, Read, Write, Seek, SetEndOfFile, Flush, Close, DeleteFile, CreateDirectory,
    RemoveDirectory, Exists, IsCompressed, SetCompressionOff, WriteWholeFileBuffered, Allocate,
    SizeOf, Free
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
    std::map<Call, int> calls;
    // Open: turn an O_DIRECT request into the EINVAL fallback path.
    bool refuseDirect = false;

    bool Read(FileHandle& f, void* b, uint32_t n, uint32_t* done) override
    {
        if (beforeTransfer) beforeTransfer(Call::Read, f, n);
        if (Failing(Call::Read, PathOf(f))) { if (done) *done = 0; return false; }
        return m_real.Read(f, b, Limited(Call::Read, n), done);
    }
    bool Write(FileHandle& f, const void* b, uint32_t n, uint32_t* done) override
    {
        if (beforeTransfer) beforeTransfer(Call::Write, f, n);
        if (Failing(Call::Write, PathOf(f))) { if (done) *done = 0; return false; }
        return m_real.Write(f, b, Limited(Call::Write, n), done);
    }
    void Seek(FileHandle& f, uint64_t pos) override
    {
        if (Failing(Call::Seek, PathOf(f))) return;
        m_real.Seek(f, pos);
    }
    bool SetEndOfFile(FileHandle& f) override
    {
        return !Failing(Call::SetEndOfFile, PathOf(f)) && m_real.SetEndOfFile(f);
    }
    bool Flush(FileHandle& f) override
    {
        return !Failing(Call::Flush, PathOf(f)) && m_real.Flush(f);
    }
    bool DeleteFile(const std::string& p) override
    {
        return !Failing(Call::DeleteFile, p) && m_real.DeleteFile(p);
    }
    bool CreateDirectory(const std::string& p) override
    {
        return !Failing(Call::CreateDirectory, p) && m_real.CreateDirectory(p);
    }
    bool RemoveDirectory(const std::string& p) override
    {
        return !Failing(Call::RemoveDirectory, p) && m_real.RemoveDirectory(p);
    }
    bool Exists(const std::string& p) override
    {
        return !Failing(Call::Exists, p) && m_real.Exists(p);
    }
    bool IsCompressed(const std::string& p) override
    {
        return !Failing(Call::IsCompressed, p) && m_real.IsCompressed(p);
    }
    bool SizeOf(const FileHandle& f, uint64_t* sizeBytes) override
    {
        return !Failing(Call::SizeOf, PathOf(f)) && m_real.SizeOf(f, sizeBytes);
    }
    void SetCompressionOff(const FileHandle& f) override
    {
        if (!Failing(Call::SetCompressionOff, PathOf(f))) m_real.SetCompressionOff(f);
    }
    void SetDirectoryCompressionOff(const std::string& p) override
    {
        if (!Failing(Call::SetCompressionOff, p)) m_real.SetDirectoryCompressionOff(p);
    }
    bool WriteWholeFileBuffered(const std::string& p, const void* b, size_t n) override
    {
        return !Failing(Call::WriteWholeFileBuffered, p) && m_real.WriteWholeFileBuffered(p, b, n);
    }
    int LastError() const override { return m_error ? m_error : m_real.LastError(); }

protected:
    FileHandle OpenFile(const std::string& path, Access access, Disposition disposition,
                        bool unbuffered) override
    {
        if (Failing(Call::Open, path)) return {};
        FileHandle h = m_real.Open(path, access, disposition, unbuffered && !refuseDirect);
        m_paths[h.fd()] = path;
        return h;
    }
    void CloseFile(const FileHandle& f) override
    {
        Failing(Call::Close, PathOf(f));
        m_paths.erase(f.fd());
        CloseFileOn(m_real, f);
    }
    PageBuffer MapPages(size_t n) override
    {
        return Failing(Call::Allocate, "") ? PageBuffer() : m_real.AllocatePages(n);
    }
    void UnmapPages(void* p, size_t n) override
    {
        ++calls[Call::Free];
        UnmapPagesOn(m_real, p, n);
    }

private:
    bool Failing(Call call, const std::string& path)
    {
        int number = ++calls[call];
        if (before) before(call, path);
        m_error = fault ? fault(call, path, number) : 0;
        return m_error != 0;
    }
    uint32_t Limited(Call call, uint32_t countBytes) const
    {
        return transferLimitBytes ? std::min(countBytes, transferLimitBytes(call, countBytes))
                                  : countBytes;
    }
    std::string PathOf(const FileHandle& f) const
    {
        auto it = m_paths.find(f.fd());
        return it == m_paths.end() ? std::string() : it->second;
    }

    FileOps& m_real;
    std::map<int, std::string> m_paths;
    int m_error = 0;
};

// The real layer on a file system that refuses O_DIRECT the way the kernel
// does: the open with O_CREAT has made the file when it fails with EINVAL.
class NoDirectFiles final : public SystemFiles {
public:
    int refusedOpens = 0;

protected:
    int SystemOpen(const char* path, int flags, unsigned mode) override
    {
        if (!(flags & O_DIRECT)) return SystemFiles::SystemOpen(path, flags, mode);
        int fd = SystemFiles::SystemOpen(path, flags & ~O_DIRECT, mode);
        if (fd < 0) return fd;
        ::close(fd);
        ++refusedOpens;
        errno = EINVAL;
        return -1;
    }
};

}  // namespace velmora::testing
