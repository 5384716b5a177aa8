// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/platform/platform_file.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/platform/descriptor.h"
#include "engine/platform/write_progress.h"

namespace velmora {

namespace {

// Carries out file and page-memory operations through Linux system calls, and holds the move and
// release logic of the two owning types. FileOps::open, lockDirectory and allocatePages call a
// virtual hook and then stamp the result with the outer layer, so a later close or unmapping
// starts from that layer. Reads and writes share one routine that works at the handle's own
// position, not the kernel's. The handle's direct flag decides the cache work: on a buffered
// handle, open, backward seek, flush and close ask the kernel to drop the file's cached pages.
constexpr unsigned kFileMode = 0600;

// Buffers of a megabyte and more are made of whole 2 MiB huge pages where the
// system allows: an unbuffered transfer pins one page per 2 MiB instead of 512
// and the drive gets one segment, which halves the kernel's time per MiB.
constexpr size_t kHugePageBytes = size_t{2} << 20;
constexpr size_t kHugeBufferMinBytes = size_t{1} << 20;

// Both mapPages and unmapPages get the mapped length from here, so the two must keep agreeing: a
// buffer remembers only the size that was asked for. A request of 3 MiB maps 4 MiB, 1 MiB maps 2
// MiB, and 4 MiB stays as it is.
size_t mappedBytesOf(size_t countBytes)
{
    if (countBytes < kHugeBufferMinBytes) return countBytes;
    // Adding one byte less than a huge page and masking the low bits rounds up; this works only
    // because the huge-page size is a power of two.
    return (countBytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
}

int accessFlags(Access access)
{
    switch (access) {
    case Access::Read: return O_RDONLY;
    case Access::Write: return O_WRONLY;
    case Access::ReadWrite: return O_RDWR;
    }
    return O_RDONLY;
}

int dispositionFlags(Disposition disposition)
{
    switch (disposition) {
    case Disposition::CreateNew: return O_CREAT | O_EXCL;
    case Disposition::OpenExisting: return 0;
    // No O_TRUNC here: openFile empties the file itself once it holds the lock, so a file in use
    // by another holder keeps its contents.
    case Disposition::CreateAlways: return O_CREAT;
    }
    return 0;
}

// File systems without locks still get their handle; only a lock held by
// someone else refuses the open.
bool lockRefused(int error)
{
    return error == EWOULDBLOCK || error == EINTR;
}

// The error the failed system call just left.
Errno systemError()
{
    return Errno(errno);
}

// The outcome of a system call that returns 0, or -1 and sets errno.
Errno checked(int result)
{
    return result == 0 ? Errno() : systemError();
}

// Best effort: a file system that cannot report its flags is left alone, and a refused change is
// ignored. The flags are read first so that the unrelated ones are written back unchanged.
void clearCompression(int fd)
{
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) return;
    int wanted = (flags & ~FS_COMPR_FL) | FS_NOCOMP_FL;
    if (wanted != flags) ioctl(fd, FS_IOC_SETFLAGS, &wanted);
}

// A SETFLAGS refused this way means the file system has no such flag.
bool flagUnsupported(int error)
{
    return error == EOPNOTSUPP || error == ENOTTY;
}

// Only a refusal by a file system that knows the flag is an error. Failing to read the flags, or
// finding the flag already set, counts as success.
Errno setNoCopyOnWrite(int fd)
{
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) return {};
    if (flags & FS_NOCOW_FL) return {};
    int wanted = flags | FS_NOCOW_FL;
    if (ioctl(fd, FS_IOC_SETFLAGS, &wanted) == 0) return {};
    return flagUnsupported(errno) ? Errno() : systemError();
}

}  // namespace

FileHandle::FileHandle(FileHandle&& other) noexcept
    : m_files(other.m_files),
      m_fd(other.m_fd),
      m_positionBytes(other.m_positionBytes),
      m_direct(other.m_direct),
      m_openError(other.m_openError)
{
    // With the descriptor gone, the moved-from handle's destructor finds nothing to close, so the
    // file is closed once.
    other.m_fd = -1;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    if (this != &other) {
        // The file held so far must be closed through its own layer before m_files is overwritten.
        // The self-assignment test above keeps this from closing the very file being assigned.
        close();
        m_files = other.m_files;
        m_fd = other.m_fd;
        m_positionBytes = other.m_positionBytes;
        m_direct = other.m_direct;
        m_openError = other.m_openError;
        other.m_fd = -1;
    }
    return *this;
}

void FileHandle::close()
{
    if (!valid()) return;
    // The layer still needs the descriptor during this call, so it is cleared only afterwards.
    // From then on a second close, or the destructor, does nothing.
    m_files->closeFile(*this);
    m_fd = -1;
}

PageBuffer::PageBuffer(PageBuffer&& other) noexcept
    : m_files(other.m_files),
      m_pages(other.m_pages),
      m_sizeBytes(other.m_sizeBytes),
      m_error(other.m_error)
{
    other.m_pages = nullptr;
}

PageBuffer& PageBuffer::operator=(PageBuffer&& other) noexcept
{
    if (this != &other) {
        // Unmapping needs the old layer, address and size together, so it comes before any of them
        // is replaced.
        free();
        m_files = other.m_files;
        m_pages = other.m_pages;
        m_sizeBytes = other.m_sizeBytes;
        m_error = other.m_error;
        other.m_pages = nullptr;
    }
    return *this;
}

void PageBuffer::free()
{
    if (empty()) return;
    m_files->unmapPages(m_pages, m_sizeBytes);
    m_pages = nullptr;
}

// A wrapping layer hands back what its inner layer opened or allocated: the
// close and the unmapping then pass through the wrapper.
FileHandle FileOps::open(const std::string& path, Access access, Disposition disposition,
                         bool unbuffered)
{
    FileHandle file = openFile(path, access, disposition, unbuffered);
    file.m_files = this;
    return file;
}

// Stamps the handle in the same way as open, so the lock is released through this layer when the
// handle goes.
FileHandle FileOps::lockDirectory(const std::string& path)
{
    FileHandle directory = openLockedDirectory(path);
    directory.m_files = this;
    return directory;
}

PageBuffer FileOps::allocatePages(size_t countBytes)
{
    PageBuffer buffer = mapPages(countBytes);
    buffer.m_files = this;
    if (buffer.empty() && buffer.m_error.ok()) buffer.m_error = Errno(ENOMEM);
    return buffer;
}

int SystemFiles::systemOpen(const char* path, int flags, unsigned mode)
{
    return ::open(path, flags, static_cast<mode_t>(mode));
}

// Opens in a fixed order: open, retry buffered if O_DIRECT is refused, lock, check or empty the
// file, and only then build the handle. Until fd.release() the local Descriptor owns the
// descriptor on the error paths.
FileHandle SystemFiles::openFile(const std::string& path, Access access, Disposition disposition,
                                 bool unbuffered)
{
    const int flags = O_CLOEXEC | O_NOFOLLOW | accessFlags(access) | dispositionFlags(disposition);
    bool direct = unbuffered;
    Descriptor fd(systemOpen(path.c_str(), flags | (unbuffered ? O_DIRECT : 0), kFileMode));
    bool createdByRefusedOpen = false;
    if (!fd.valid() && unbuffered && errno == EINVAL) {
        // Some file systems refuse O_DIRECT only after O_CREAT|O_EXCL has made
        // the file; the name was free then, so the file there now is ours.
        createdByRefusedOpen = disposition == Disposition::CreateNew;
        // The refused attempt may already have made the file, and O_EXCL would then fail on our
        // own file. O_CREAT stays, so the retry also works where nothing was made.
        int retryFlags = createdByRefusedOpen ? (flags & ~O_EXCL) : flags;
        fd.reset(systemOpen(path.c_str(), retryFlags, kFileMode));
        direct = false;
    }
    if (!fd.valid()) return FileHandle(systemError());
    // Locking comes before the truncation below, so a file that another open has locked is refused
    // with its data intact.
    if (flock(fd.fd(), LOCK_EX | LOCK_NB) != 0 && lockRefused(errno))
        return FileHandle(Errno(EBUSY));
    struct stat st {};
    // Without O_EXCL the retry could have opened a file someone else made in between. One that
    // already has data cannot be the empty file left by the refused open, so it is reported as
    // existing.
    bool notOurs = createdByRefusedOpen && (fstat(fd.fd(), &st) != 0 || st.st_size != 0);
    if (notOurs || (disposition == Disposition::CreateAlways && ftruncate(fd.fd(), 0) != 0))
        return FileHandle(notOurs ? Errno(EEXIST) : systemError());
    FileHandle file(*this, fd.release(), direct);
    // Pages cached by earlier users of the file would otherwise serve the first reads of a
    // buffered handle.
    if (!file.direct()) evictPages(file);
    return file;
}

FileHandle SystemFiles::openLockedDirectory(const std::string& path)
{
    Descriptor fd(systemOpen(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0));
    if (!fd.valid()) return FileHandle(systemError());
    if (flock(fd.fd(), LOCK_EX | LOCK_NB) != 0 && lockRefused(errno))
        return FileHandle(Errno(EBUSY));
    // Marked direct: closing it has no cached pages to evict.
    return FileHandle(*this, fd.release(), true);
}

// The data is written out first because POSIX_FADV_DONTNEED does not drop dirty pages. An offset
// and length of 0 cover the whole file. Results are ignored; dropCachedPages is the variant that
// reports them.
void SystemFiles::evictPages(const FileHandle& file)
{
    fdatasync(file.fd());
    posix_fadvise(file.fd(), 0, 0, POSIX_FADV_DONTNEED);
}

// Clears O_DIRECT on the open descriptor, so the lock and the position survive the switch. From
// here on m_direct is false, and seek, flush and closeFile treat the handle as buffered.
bool SystemFiles::fallBackToBuffered(FileHandle& file)
{
    int flags = fcntl(file.fd(), F_GETFL);
    if (flags < 0 || fcntl(file.fd(), F_SETFL, flags & ~O_DIRECT) != 0) return false;
    file.m_direct = false;
    evictPages(file);
    return true;
}

// One pread or pwrite at the handle's position; an unbuffered transfer the
// file system refuses (EINVAL) is made again on the handle, now buffered.
template <typename Transfer>
Errno SystemFiles::transferAtPosition(FileHandle& file, uint32_t* doneBytes, Transfer&& transfer)
{
    const off_t at = static_cast<off_t>(file.positionBytes());
    ssize_t done = transfer(at);
    // The retry happens at most once, at the same offset. A handle that is already buffered gets
    // its EINVAL back, since switching could not help it.
    if (done < 0 && errno == EINVAL && file.direct() && fallBackToBuffered(file))
        done = transfer(at);
    if (done < 0) {
        // The error is captured before anything else can change errno. The position stays where it
        // was, so the caller may repeat the transfer.
        const Errno error = systemError();
        if (doneBytes) *doneBytes = 0;
        return error;
    }
    // A short transfer is a success: if 4096 bytes are asked for and 1000 are done, the position
    // moves by 1000 and the caller has to ask for the rest. A read at end of file succeeds with 0
    // bytes.
    file.m_positionBytes += static_cast<uint64_t>(done);
    if (doneBytes) *doneBytes = static_cast<uint32_t>(done);
    return {};
}

Errno SystemFiles::read(FileHandle& file, void* buffer, uint32_t countBytes, uint32_t* doneBytes)
{
    return transferAtPosition(file, doneBytes,
                              [&](off_t at) { return pread(file.fd(), buffer, countBytes, at); });
}

Errno SystemFiles::write(FileHandle& file, const void* buffer, uint32_t countBytes,
                         uint32_t* doneBytes)
{
    return transferAtPosition(file, doneBytes,
                              [&](off_t at) { return pwrite(file.fd(), buffer, countBytes, at); });
}

// Makes no lseek, as transfers pass their offset explicitly. Only a backward move on a buffered
// handle evicts, because it leads back over bytes that may have been cached by this handle.
void SystemFiles::seek(FileHandle& file, uint64_t positionBytes)
{
    if (file.valid() && !file.direct() && positionBytes < file.positionBytes()) evictPages(file);
    file.m_positionBytes = positionBytes;
}

Errno SystemFiles::setEndOfFile(FileHandle& file)
{
    struct stat st {};
    if (fstat(file.fd(), &st) != 0) return systemError();
    const off_t end = static_cast<off_t>(file.positionBytes());
    if (end > st.st_size) {
        // Mode 0 reserves blocks from the start of the file up to the new end, holes included, and
        // raises the file size as well, so no ftruncate is needed after it.
        if (fallocate(file.fd(), 0, 0, end) == 0) return {};
        // Where allocation is not supported, ftruncate below still sets the length but reserves no
        // blocks. Other failures, such as a full drive, are returned.
        if (errno != EOPNOTSUPP && errno != ENOSYS) return systemError();
    }
    return checked(ftruncate(file.fd(), end));
}

Errno SystemFiles::flush(FileHandle& file)
{
    // The sync must succeed before the eviction, since pages that are still dirty would stay in
    // the cache.
    if (fsync(file.fd()) != 0) return systemError();
    if (!file.direct()) posix_fadvise(file.fd(), 0, 0, POSIX_FADV_DONTNEED);
    return {};
}

void SystemFiles::closeFile(const FileHandle& file)
{
    if (!file.direct()) evictPages(file);
    // The temporary Descriptor takes over the raw number to close it. The handle is const here;
    // FileHandle::close clears its m_fd afterwards.
    Descriptor(file.fd()).reset();
}

Errno SystemFiles::deleteFile(const std::string& path)
{
    return checked(::unlink(path.c_str()));
}

Errno SystemFiles::createDirectory(const std::string& path)
{
    return checked(::mkdir(path.c_str(), 0700));
}

Errno SystemFiles::removeDirectory(const std::string& path)
{
    return checked(::rmdir(path.c_str()));
}

Errno SystemFiles::deleteFileIn(const FileHandle& directory, const std::string& name)
{
    return checked(::unlinkat(directory.fd(), name.c_str(), 0));
}

Errno SystemFiles::removeOpenDirectory(const FileHandle& directory, const std::string& name)
{
    // The parent is found through the open directory and not through a path, so a changed path
    // cannot lead elsewhere. O_PATH is enough for the two lookups that follow and needs no read
    // permission on the parent.
    const Descriptor parent(::openat(directory.fd(), "..",
                                     O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!parent.valid()) return systemError();
    struct stat itself {};
    struct stat entry {};
    if (::fstat(directory.fd(), &itself) != 0) return systemError();
    if (::fstatat(parent.fd(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return systemError();
    // Device and inode number together identify a directory. If either differs, the name now
    // belongs to something else, which must not be removed.
    if (entry.st_dev != itself.st_dev || entry.st_ino != itself.st_ino) return Errno(ENOENT);
    return checked(::unlinkat(parent.fd(), name.c_str(), AT_REMOVEDIR));
}

bool SystemFiles::exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool SystemFiles::isCompressed(const std::string& path)
{
    // O_NONBLOCK keeps the open from waiting if the path is a FIFO. Any failure on the way gives
    // false, so false can also mean that the flags could not be read.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    int flags = 0;
    return fd.valid() && ioctl(fd.fd(), FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_COMPR_FL) != 0;
}

bool SystemFiles::journalsData(const std::string& path)
{
    // As in isCompressed, false also covers a path that cannot be opened or has no flags.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    int flags = 0;
    return fd.valid() && ioctl(fd.fd(), FS_IOC_GETFLAGS, &flags) == 0 &&
           (flags & FS_JOURNAL_DATA_FL) != 0;
}

Errno SystemFiles::sizeOf(const FileHandle& file, uint64_t* sizeBytes)
{
    struct stat st {};
    if (fstat(file.fd(), &st) != 0) return systemError();
    *sizeBytes = static_cast<uint64_t>(st.st_size);
    return {};
}

Errno SystemFiles::dropCachedPages(const FileHandle& file)
{
    if (fdatasync(file.fd()) != 0) return systemError();
    // posix_fadvise returns its error number and does not set errno, so the result is wrapped
    // directly and not passed through checked.
    return Errno(posix_fadvise(file.fd(), 0, 0, POSIX_FADV_DONTNEED));
}

Errno SystemFiles::cachedPages(const std::string& path, uint64_t* residentPages,
                               uint64_t* totalPages)
{
    *residentPages = 0;
    *totalPages = 0;
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) return systemError();
    struct stat st {};
    Errno error;
    if (fstat(fd.fd(), &st) != 0) error = systemError();
    // mmap rejects a length of 0, so an empty file gets no mapping and leaves below as a success
    // with 0 of 0 pages.
    const size_t lengthBytes = error.ok() ? static_cast<size_t>(st.st_size) : 0;
    void* mapping =
        lengthBytes ? mmap(nullptr, lengthBytes, PROT_READ, MAP_SHARED, fd.fd(), 0) : nullptr;
    if (mapping == MAP_FAILED) error = systemError();
    fd.reset();  // the mapping stays without it
    if (!error.ok() || !mapping) return error;

    const size_t pageBytes = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // The last, partly filled page counts as a whole one: with 4096-byte pages, 4097 bytes make 2
    // pages. mincore fills one byte per page, so the vector must have this size.
    const size_t pages = (lengthBytes + pageBytes - 1) / pageBytes;
    std::vector<unsigned char> resident(pages);
    if (mincore(mapping, lengthBytes, resident.data()) != 0) {
        error = systemError();
    } else {
        // Only the lowest bit of each byte tells residency; the other bits are reserved and must
        // be masked off.
        for (unsigned char page : resident) *residentPages += page & 1u;
        *totalPages = pages;
    }
    munmap(mapping, lengthBytes);
    return error;
}

void SystemFiles::setCompressionOff(const FileHandle& file)
{
    if (file.valid()) clearCompression(file.fd());
}

void SystemFiles::setDirectoryCompressionOff(const std::string& path)
{
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.valid()) clearCompression(fd.fd());
}

// Unlike setDirectoryCompressionOff, a directory that cannot be opened is an error here.
Errno SystemFiles::setDirectoryCopyOnWriteOff(const std::string& path)
{
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) return systemError();
    return setNoCopyOnWrite(fd.fd());
}

Errno SystemFiles::freeSpace(const std::string& path, SpaceInfo* info)
{
    struct statvfs st {};
    if (::statvfs(path.c_str(), &st) != 0) return systemError();
    // Block counts are in units of f_frsize, not f_bsize. Widening to 64 bits before multiplying
    // keeps the product from wrapping where these fields are narrower.
    info->availableBytes = uint64_t{st.f_bavail} * st.f_frsize;
    info->totalBytes = uint64_t{st.f_blocks} * st.f_frsize;
    return {};
}

Errno SystemFiles::syncFileSystem(const std::string& directory)
{
    const Descriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return systemError();
    return checked(::syncfs(fd.fd()));
}

// Repeats write until all bytes are out, then flushes. After a failure the partly written file
// stays under its name, and removing it is left to the caller.
Errno SystemFiles::writeWholeFileBuffered(const std::string& path, const void* buffer,
                                          size_t countBytes)
{
    FileHandle file = open(path, Access::Write, Disposition::CreateNew, false);
    if (!file.valid()) return file.error();
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    size_t writtenBytes = 0;
    Errno error;
    while (error.ok() && writtenBytes < countBytes) {
        size_t left = countBytes - writtenBytes;
        // The transfer count is 32 bits wide, so each write is capped at 1 GiB: a buffer of 2.5
        // GiB goes out as 1, 1 and 0.5 GiB if no write falls short.
        uint32_t chunk = left > (1u << 30) ? (1u << 30) : static_cast<uint32_t>(left);
        uint32_t done = 0;
        const Errno written = write(file, bytes + writtenBytes, chunk, &done);
        error = writeProgress(written, done);
        writtenBytes += done;
    }
    if (error.ok()) error = flush(file);
    file.close();
    return error;
}

PageBuffer SystemFiles::mapPages(size_t countBytes)
{
    // Rounding up adds less than one huge page and the span below adds another, so this limit
    // keeps both sums from wrapping.
    if (countBytes > SIZE_MAX - 2 * kHugePageBytes) return PageBuffer(Errno(ENOMEM));
    const size_t mappedBytes = mappedBytesOf(countBytes);
    const bool huge = countBytes >= kHugeBufferMinBytes;
    // A huge buffer is cut out of a larger mapping at a huge-page boundary.
    const size_t spanBytes = huge ? mappedBytes + kHugePageBytes : countBytes;
    void* span =
        mmap(nullptr, spanBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (span == MAP_FAILED) return PageBuffer(systemError());
    if (!huge) return PageBuffer(*this, span, countBytes);
    // The outer modulo turns a full huge page into 0 when the span is already aligned. For a 3 MiB
    // request the span is 6 MiB; if it starts 0.5 MiB past a boundary, the head is 1.5 MiB, the
    // buffer 4 MiB and the tail 0.5 MiB.
    const size_t headBytes =
        (kHugePageBytes - reinterpret_cast<uintptr_t>(span) % kHugePageBytes) % kHugePageBytes;
    char* const pages = static_cast<char*>(span) + headBytes;
    if (headBytes > 0) munmap(span, headBytes);
    const size_t tailBytes = spanBytes - headBytes - mappedBytes;
    if (tailBytes > 0) munmap(pages + mappedBytes, tailBytes);
    madvise(pages, mappedBytes, MADV_HUGEPAGE);  // a hint; without THP the pages stay small
    // The buffer reports the requested size, not the rounded one; unmapPages works the mapped
    // length out again from it.
    return PageBuffer(*this, pages, countBytes);
}

void SystemFiles::unmapPages(void* pages, size_t countBytes)
{
    munmap(pages, mappedBytesOf(countBytes));
}

}  // namespace velmora
