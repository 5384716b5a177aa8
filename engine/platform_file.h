#pragma once
// The engine's one door to the operating system: files, directories, the
// millisecond tick and page memory. SystemFiles and SystemTick are the real
// Linux layer; tests put FaultyFiles and ManualTick in their place.

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora {

// ---- Time ---------------------------------------------------------------

// A millisecond counter that wraps at 2^32.
class TickSource {
public:
    virtual ~TickSource() = default;
    virtual uint32_t NowMs() = 0;
};

// CLOCK_MONOTONIC in milliseconds, cut to 32 bits.
class SystemTick final : public TickSource {
public:
    uint32_t NowMs() override;
};

// The wrapping difference of two readings, read as signed.
inline int32_t ElapsedMs(uint32_t startMs, uint32_t nowMs)
{
    return static_cast<int32_t>(nowMs - startMs);
}

// ---- Files --------------------------------------------------------------

enum class Access { Read, Write, ReadWrite };

// CreateNew fails when the name exists; OpenExisting fails when it does not;
// CreateAlways creates or empties (after the exclusive lock is held).
enum class Disposition { CreateNew, OpenExisting, CreateAlways };

// An open file. The handle keeps its own position: every transfer happens
// there and moves it on by the bytes done.
struct FileHandle {
    int fd = -1;
    uint64_t positionBytes = 0;
    bool direct = false;  // transfers bypass the page cache (O_DIRECT)
    bool valid() const { return fd >= 0; }
};

// The file operations the tests make. Every call that can fail leaves the
// system's error number for LastError(); errno values throughout.
class FileOps {
public:
    virtual ~FileOps() = default;

    // Opened with O_CLOEXEC | O_NOFOLLOW, mode 0600, and an exclusive
    // non-blocking flock taken at once: a second open of an open file fails
    // with EBUSY (a file system without locks opens unlocked). unbuffered asks
    // for O_DIRECT; a file system that refuses it (EINVAL) gives a buffered
    // handle with direct == false instead, whose pages are evicted on open,
    // on every seek back, on Flush and on Close. A transfer refused with
    // EINVAL switches its handle the same way and is made again.
    virtual FileHandle Open(const std::string& path, Access access, Disposition disposition,
                            bool unbuffered) = 0;
    // One pread/pwrite at the handle's position. True on success; doneBytes
    // is what the system reported.
    virtual bool Read(FileHandle& file, void* buffer, uint32_t countBytes, uint32_t* doneBytes) = 0;
    virtual bool Write(FileHandle& file, const void* buffer, uint32_t countBytes,
                       uint32_t* doneBytes) = 0;
    virtual void Seek(FileHandle& file, uint64_t positionBytes) = 0;
    // ftruncate to the position; growing also allocates the blocks.
    virtual bool SetEndOfFile(FileHandle& file) = 0;
    // fsync; on a buffered handle it also evicts the file's cached pages.
    virtual bool Flush(FileHandle& file) = 0;
    virtual void Close(FileHandle& file) = 0;

    virtual bool DeleteFile(const std::string& path) = 0;
    virtual bool CreateDirectory(const std::string& path) = 0;  // mode 0700
    virtual bool RemoveDirectory(const std::string& path) = 0;
    // lstat succeeds: the name is taken (links and dangling links included).
    virtual bool Exists(const std::string& path) = 0;
    virtual bool IsCompressed(const std::string& path) = 0;
    // The file's length now (fstat).
    virtual bool SizeOf(const FileHandle& file, uint64_t* sizeBytes) = 0;
    // Clears FS_COMPR_FL and sets FS_NOCOMP_FL where the file system has flags.
    virtual void SetCompressionOff(const FileHandle& file) = 0;
    // Opens the directory read-only, switches compression off, closes it.
    virtual void SetDirectoryCompressionOff(const std::string& path) = 0;
    // Buffered create of a new file (O_EXCL, O_NOFOLLOW), one write, fsync, close.
    virtual bool WriteWholeFileBuffered(const std::string& path, const void* buffer,
                                        size_t countBytes) = 0;

    // Page-aligned, zero-filled memory (mmap) or nullptr. From 1 MiB on, whole
    // 2 MiB-aligned huge pages where the system has them; free with the same size.
    virtual void* AllocatePages(size_t countBytes) = 0;
    virtual void FreePages(void* pages, size_t countBytes) = 0;

    virtual int LastError() const = 0;
};

// The real Linux layer.
class SystemFiles : public FileOps {
public:
    FileHandle Open(const std::string& path, Access access, Disposition disposition,
                    bool unbuffered) override;
    bool Read(FileHandle& file, void* buffer, uint32_t countBytes, uint32_t* doneBytes) override;
    bool Write(FileHandle& file, const void* buffer, uint32_t countBytes,
               uint32_t* doneBytes) override;
    void Seek(FileHandle& file, uint64_t positionBytes) override;
    bool SetEndOfFile(FileHandle& file) override;
    bool Flush(FileHandle& file) override;
    void Close(FileHandle& file) override;
    bool DeleteFile(const std::string& path) override;
    bool CreateDirectory(const std::string& path) override;
    bool RemoveDirectory(const std::string& path) override;
    bool Exists(const std::string& path) override;
    bool IsCompressed(const std::string& path) override;
    bool SizeOf(const FileHandle& file, uint64_t* sizeBytes) override;
    void SetCompressionOff(const FileHandle& file) override;
    void SetDirectoryCompressionOff(const std::string& path) override;
    bool WriteWholeFileBuffered(const std::string& path, const void* buffer,
                                size_t countBytes) override;
    void* AllocatePages(size_t countBytes) override;
    void FreePages(void* pages, size_t countBytes) override;
    int LastError() const override { return m_lastError; }

protected:
    // open(2) itself; a test overrides it to have the kernel refuse O_DIRECT.
    virtual int SystemOpen(const char* path, int flags, unsigned mode);

private:
    bool FallBackToBuffered(FileHandle& file);
    template <typename Transfer>
    bool TransferAtPosition(FileHandle& file, uint32_t* doneBytes, Transfer&& transfer);
    void EvictPages(const FileHandle& file);
    void NoteError();
    void NoteError(int error) { m_lastError = error; }
    int m_lastError = 0;
};

// The system's words for an error number ("Read-only file system").
std::string ErrorText(int error);

// ---- The generator --------------------------------------------------------

// The classic linear congruential generator, state 1 at start, so every run
// writes the same bytes on every machine: 41, 18467, 6334, 26500, ...
class ClassicRandom {
public:
    int Next()
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

private:
    uint32_t m_state = 1;
};

}  // namespace velmora
