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

class FileOps;

// An open file, closed through the layer that opened it when the handle goes
// or at Close(), whichever comes first. The handle keeps its own position:
// every transfer happens there and moves it on by the bytes done. Move-only;
// a moved-from handle holds nothing.
class FileHandle {
public:
    FileHandle() = default;
    ~FileHandle() { Close(); }
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool valid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    uint64_t positionBytes() const { return m_positionBytes; }
    bool direct() const { return m_direct; }  // transfers bypass the page cache (O_DIRECT)
    // For a caller that needs the file closed at a point (before deleting it).
    void Close();

private:
    friend class FileOps;
    friend class SystemFiles;
    FileHandle(FileOps& files, int fd, bool direct) : m_files(&files), m_fd(fd), m_direct(direct) {}

    FileOps* m_files = nullptr;
    int m_fd = -1;
    uint64_t m_positionBytes = 0;
    bool m_direct = false;
};

// Page-aligned memory, given back to the layer that allocated it when the
// buffer goes. Move-only; empty when the allocation failed.
class PageBuffer {
public:
    PageBuffer() = default;
    ~PageBuffer() { Free(); }
    PageBuffer(PageBuffer&& other) noexcept;
    PageBuffer& operator=(PageBuffer&& other) noexcept;
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;

    bool empty() const { return m_pages == nullptr; }
    unsigned char* data() const { return static_cast<unsigned char*>(m_pages); }
    size_t sizeBytes() const { return m_sizeBytes; }

private:
    friend class FileOps;
    friend class SystemFiles;
    PageBuffer(FileOps& files, void* pages, size_t sizeBytes)
        : m_files(&files), m_pages(pages), m_sizeBytes(sizeBytes)
    {
    }
    void Free();

    FileOps* m_files = nullptr;
    void* m_pages = nullptr;
    size_t m_sizeBytes = 0;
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
    // handle with direct() false instead, whose pages are evicted on open,
    // on every seek back, on Flush and on close. A transfer refused with
    // EINVAL switches its handle the same way and is made again. The handle
    // closes through this layer.
    FileHandle Open(const std::string& path, Access access, Disposition disposition,
                    bool unbuffered);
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

    // Page-aligned, zero-filled memory (mmap), empty when refused. From 1 MiB
    // on, whole 2 MiB-aligned huge pages where the system has them. The buffer
    // is given back through this layer.
    PageBuffer AllocatePages(size_t countBytes);

    virtual int LastError() const = 0;

protected:
    virtual FileHandle OpenFile(const std::string& path, Access access, Disposition disposition,
                                bool unbuffered) = 0;
    // Ends an open handle; the handle calls it once and then holds nothing.
    virtual void CloseFile(const FileHandle& file) = 0;
    virtual PageBuffer MapPages(size_t countBytes) = 0;
    // Gives back what MapPages allocated; the buffer calls it once.
    virtual void UnmapPages(void* pages, size_t countBytes) = 0;

    // For a layer that wraps another: passes a close or an unmapping on to it.
    static void CloseFileOn(FileOps& inner, const FileHandle& file) { inner.CloseFile(file); }
    static void UnmapPagesOn(FileOps& inner, void* pages, size_t countBytes)
    {
        inner.UnmapPages(pages, countBytes);
    }

private:
    friend class FileHandle;
    friend class PageBuffer;
};

// The real Linux layer.
class SystemFiles : public FileOps {
public:
    bool Read(FileHandle& file, void* buffer, uint32_t countBytes, uint32_t* doneBytes) override;
    bool Write(FileHandle& file, const void* buffer, uint32_t countBytes,
               uint32_t* doneBytes) override;
    void Seek(FileHandle& file, uint64_t positionBytes) override;
    bool SetEndOfFile(FileHandle& file) override;
    bool Flush(FileHandle& file) override;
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
    int LastError() const override { return m_lastError; }

protected:
    FileHandle OpenFile(const std::string& path, Access access, Disposition disposition,
                        bool unbuffered) override;
    void CloseFile(const FileHandle& file) override;
    PageBuffer MapPages(size_t countBytes) override;
    void UnmapPages(void* pages, size_t countBytes) override;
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
