// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The file layer the tests measure through: opening, reading, writing and
// flushing files with or without the page cache, making and removing the
// work directory, free space, compression and copy-on-write switches, page
// cache residency, and page memory for transfer buffers. SystemFiles is the
// real Linux layer; tests put FaultyFiles in its place to make any call fail.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/error_number.h"

namespace velmora {

enum class Access { Read, Write, ReadWrite };

// CreateNew fails when the name exists; OpenExisting fails when it does not;
// CreateAlways creates or empties (after the exclusive lock is held).
enum class Disposition { CreateNew, OpenExisting, CreateAlways };

// A file system's size and room, in bytes, as statvfs tells them.
struct SpaceInfo {
    // f_bavail × f_frsize: what an unprivileged user may still fill, so a run
    // as root leaves the root reserve alone.
    uint64_t availableBytes = 0;
    // f_blocks × f_frsize; 0 where the file system tells no size (ramfs).
    uint64_t totalBytes = 0;
};

class FileOps;

// An open file, closed through the layer that opened it when the handle goes
// or at close(), whichever comes first. The handle keeps its own position:
// every transfer happens there and moves it on by the bytes done. Move-only;
// a moved-from handle holds nothing.
class FileHandle {
public:
    FileHandle() = default;
    // A handle that holds no file, for an open that failed with `openError`.
    explicit FileHandle(Errno openError) : m_openError(openError) {}
    ~FileHandle() { close(); }
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool valid() const { return m_fd >= 0; }
    // Why the open failed; ok for a handle that was opened.
    Errno error() const { return m_openError; }
    int fd() const { return m_fd; }
    uint64_t positionBytes() const { return m_positionBytes; }
    bool direct() const { return m_direct; }  // transfers bypass the page cache (O_DIRECT)
    // For a caller that needs the file closed at a point (before deleting it).
    void close();

private:
    friend class FileOps;
    friend class SystemFiles;
    FileHandle(FileOps& files, int fd, bool direct) : m_files(&files), m_fd(fd), m_direct(direct) {}

    FileOps* m_files = nullptr;
    int m_fd = -1;
    uint64_t m_positionBytes = 0;
    bool m_direct = false;
    Errno m_openError;
};

// Page-aligned memory, given back to the layer that allocated it when the
// buffer goes. Move-only; empty when the allocation failed.
class PageBuffer {
public:
    PageBuffer() = default;
    // An empty buffer, for an allocation that failed with `error`.
    explicit PageBuffer(Errno error) : m_error(error) {}
    ~PageBuffer() { free(); }
    PageBuffer(PageBuffer&& other) noexcept;
    PageBuffer& operator=(PageBuffer&& other) noexcept;
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;

    bool empty() const { return m_pages == nullptr; }
    // Why the allocation failed; ok for a buffer that holds memory.
    Errno error() const { return m_error; }
    unsigned char* data() const { return static_cast<unsigned char*>(m_pages); }
    size_t sizeBytes() const { return m_sizeBytes; }

private:
    friend class FileOps;
    friend class SystemFiles;
    PageBuffer(FileOps& files, void* pages, size_t sizeBytes)
        : m_files(&files), m_pages(pages), m_sizeBytes(sizeBytes)
    {
    }
    void free();

    FileOps* m_files = nullptr;
    void* m_pages = nullptr;
    size_t m_sizeBytes = 0;
    Errno m_error;
};

// The file operations the tests make. An operation that can fail says how it
// went in an Errno (errno values throughout); Exists and IsCompressed answer
// questions and cannot fail.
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
    // closes through this layer; one that is not valid carries the error.
    FileHandle open(const std::string& path, Access access, Disposition disposition,
                    bool unbuffered);
    // Opens a directory (O_DIRECTORY | O_NOFOLLOW, read-only) and holds an
    // exclusive non-blocking flock on it until the handle goes: EBUSY when
    // another open holds it. A file system without locks opens unlocked.
    FileHandle lockDirectory(const std::string& path);
    // One pread/pwrite at the handle's position; doneBytes is what the system
    // reported (0 on failure).
    virtual Errno read(FileHandle& file, void* buffer, uint32_t countBytes,
                       uint32_t* doneBytes) = 0;
    virtual Errno write(FileHandle& file, const void* buffer, uint32_t countBytes,
                        uint32_t* doneBytes) = 0;
    virtual void seek(FileHandle& file, uint64_t positionBytes) = 0;
    // ftruncate to the position; growing also allocates the blocks.
    virtual Errno setEndOfFile(FileHandle& file) = 0;
    // fsync; on a buffered handle it also evicts the file's cached pages.
    virtual Errno flush(FileHandle& file) = 0;

    virtual Errno deleteFile(const std::string& path) = 0;
    virtual Errno createDirectory(const std::string& path) = 0;  // mode 0700
    virtual Errno removeDirectory(const std::string& path) = 0;
    // Through an open directory (lockDirectory's handle), so they reach it
    // also where its path leads elsewhere by now (a drive unmounted with
    // umount -l): the file `name` in it (unlinkat), and the directory itself,
    // empty, from the one that holds it (its ".."), if the entry `name` there
    // is still this directory (ENOENT when it is not).
    virtual Errno deleteFileIn(const FileHandle& directory, const std::string& name) = 0;
    virtual Errno removeOpenDirectory(const FileHandle& directory, const std::string& name) = 0;
    // lstat succeeds: the name is taken (links and dangling links included).
    virtual bool exists(const std::string& path) = 0;
    virtual bool isCompressed(const std::string& path) = 0;
    // Whether the file's data goes through the file system's journal (ext4's
    // chattr +j, FS_JOURNAL_DATA_FL): its direct writes are then buffered.
    virtual bool journalsData(const std::string& path) = 0;
    // The file's length now (fstat).
    virtual Errno sizeOf(const FileHandle& file, uint64_t* sizeBytes) = 0;
    // fdatasync, then POSIX_FADV_DONTNEED over the whole file, whatever the
    // handle: what the page cache still holds of it goes, so a read after it
    // comes from the drive.
    virtual Errno dropCachedPages(const FileHandle& file) = 0;
    // How much of the file the page cache holds now: its pages in memory and
    // all its pages (mincore over a read-only mapping; nothing is read).
    virtual Errno cachedPages(const std::string& path, uint64_t* residentPages,
                              uint64_t* totalPages) = 0;
    // Clears FS_COMPR_FL and sets FS_NOCOMP_FL where the file system has flags.
    virtual void setCompressionOff(const FileHandle& file) = 0;
    // Opens the directory read-only, switches compression off, closes it.
    virtual void setDirectoryCompressionOff(const std::string& path) = 0;
    // Sets FS_NOCOW_FL on the directory, so files made in it later are written
    // in place, without checksums (btrfs). A file system without the flag
    // (no FS_IOC_GETFLAGS, or a SETFLAGS refused as not supported) is left
    // as it is and counts as success; any other refusal is the error.
    virtual Errno setDirectoryCopyOnWriteOff(const std::string& path) = 0;
    // The size and free room of the file system that holds path (statvfs).
    virtual Errno freeSpace(const std::string& path, SpaceInfo* info) = 0;
    // Writes out everything of the file system that holds the directory
    // (syncfs), so the room of files just removed shows as free: xfs and
    // btrfs give it back only then.
    virtual Errno syncFileSystem(const std::string& directory) = 0;
    // Buffered create of a new file (O_EXCL, O_NOFOLLOW), one write, fsync,
    // close. A write that moves nothing fails with EIO.
    virtual Errno writeWholeFileBuffered(const std::string& path, const void* buffer,
                                         size_t countBytes) = 0;

    // Page-aligned, zero-filled memory (mmap). From 1 MiB on, whole 2 MiB-
    // aligned huge pages where the system has them. The buffer is given back
    // through this layer; an empty one carries the error (ENOMEM when the
    // layer gave none).
    PageBuffer allocatePages(size_t countBytes);

protected:
    virtual FileHandle openFile(const std::string& path, Access access, Disposition disposition,
                                bool unbuffered) = 0;
    virtual FileHandle openLockedDirectory(const std::string& path) = 0;
    // Ends an open handle; the handle calls it once and then holds nothing.
    virtual void closeFile(const FileHandle& file) = 0;
    virtual PageBuffer mapPages(size_t countBytes) = 0;
    // Gives back what mapPages allocated; the buffer calls it once.
    virtual void unmapPages(void* pages, size_t countBytes) = 0;

    // For a layer that wraps another: passes a close or an unmapping on to it.
    static void closeFileOn(FileOps& inner, const FileHandle& file) { inner.closeFile(file); }
    static void unmapPagesOn(FileOps& inner, void* pages, size_t countBytes)
    {
        inner.unmapPages(pages, countBytes);
    }

private:
    friend class FileHandle;
    friend class PageBuffer;
};

// The real Linux layer.
class SystemFiles : public FileOps {
public:
    Errno read(FileHandle& file, void* buffer, uint32_t countBytes, uint32_t* doneBytes) override;
    Errno write(FileHandle& file, const void* buffer, uint32_t countBytes,
                uint32_t* doneBytes) override;
    void seek(FileHandle& file, uint64_t positionBytes) override;
    Errno setEndOfFile(FileHandle& file) override;
    Errno flush(FileHandle& file) override;
    Errno deleteFile(const std::string& path) override;
    Errno createDirectory(const std::string& path) override;
    Errno removeDirectory(const std::string& path) override;
    Errno deleteFileIn(const FileHandle& directory, const std::string& name) override;
    Errno removeOpenDirectory(const FileHandle& directory, const std::string& name) override;
    bool exists(const std::string& path) override;
    bool isCompressed(const std::string& path) override;
    bool journalsData(const std::string& path) override;
    Errno sizeOf(const FileHandle& file, uint64_t* sizeBytes) override;
    Errno dropCachedPages(const FileHandle& file) override;
    Errno cachedPages(const std::string& path, uint64_t* residentPages,
                      uint64_t* totalPages) override;
    void setCompressionOff(const FileHandle& file) override;
    void setDirectoryCompressionOff(const std::string& path) override;
    Errno setDirectoryCopyOnWriteOff(const std::string& path) override;
    Errno freeSpace(const std::string& path, SpaceInfo* info) override;
    Errno syncFileSystem(const std::string& directory) override;
    Errno writeWholeFileBuffered(const std::string& path, const void* buffer,
                                 size_t countBytes) override;

protected:
    FileHandle openFile(const std::string& path, Access access, Disposition disposition,
                        bool unbuffered) override;
    FileHandle openLockedDirectory(const std::string& path) override;
    void closeFile(const FileHandle& file) override;
    PageBuffer mapPages(size_t countBytes) override;
    void unmapPages(void* pages, size_t countBytes) override;
    // open(2) itself; a test overrides it to have the kernel refuse O_DIRECT.
    virtual int systemOpen(const char* path, int flags, unsigned mode);

private:
    bool fallBackToBuffered(FileHandle& file);
    template <typename Transfer>
    Errno transferAtPosition(FileHandle& file, uint32_t* doneBytes, Transfer&& transfer);
    void evictPages(const FileHandle& file);
};

}  // namespace velmora
