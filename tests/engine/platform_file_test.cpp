// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/platform/platform_file.h"
#include "engine/classic/classic_random.h"
#include "engine/platform/error_text.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/platform/tick_source.h"
#include "tests/support/fakes.h"
#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

using test::Call;
using test::FaultyFiles;
using test::NoDirectFiles;
using test::ScratchDir;

constexpr uint32_t kMiB = 1u << 20;

// Goes by name through a stream of its own, outside the layer under test. A file that cannot be
// opened gives an empty string, the same as an empty file, so a check that a file is missing needs
// access() instead.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller goes on. What the file held before is truncated.
void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Asks the kernel for the descriptor's flags, so that a test can compare them with what
// file.direct() says. Needs an open handle: on a bad descriptor fcntl gives -1, in which every
// flag reads as set.
bool hasODirect(const FileHandle& file)
{
    return (fcntl(file.fd(), F_GETFL) & O_DIRECT) != 0;
}

// Pages of the file that the page cache holds now.
size_t residentPages(const std::string& path)
{
    // A separate read-only descriptor. Mapping the file and asking mincore reads none of its data,
    // so the measurement does not fill the cache it measures.
    int fd = ::open(path.c_str(), O_RDONLY);
    struct stat st {};
    fstat(fd, &st);
    long page = sysconf(_SC_PAGESIZE);
    // Rounded up, so a tail shorter than a page counts as one: with 4096-byte pages, 4097 bytes
    // give 2 and 1 MiB gives 256. mincore writes one byte for each of these pages.
    size_t pages = (st.st_size + page - 1) / page;
    // The file must hold something: mmap refuses a length of 0.
    void* map = mmap(nullptr, st.st_size, PROT_READ, MAP_SHARED, fd, 0);
    std::vector<unsigned char> resident(pages);
    mincore(map, st.st_size, resident.data());
    munmap(map, st.st_size);
    ::close(fd);
    size_t count = 0;
    // Only the lowest bit of each byte tells whether the page is resident; the other bits are
    // reserved and masked off.
    for (unsigned char r : resident) count += r & 1;
    return count;
}

// Page-aligned memory of the real layer, freed at the end of the scope.
struct Pages {
    SystemFiles& files;
    size_t bytes;
    // Members are initialized in the order they are declared: files and bytes from the braces,
    // then buffer from both, then data from buffer. With data above buffer, the pointer would be
    // taken from a buffer that does not exist yet.
    PageBuffer buffer = files.allocatePages(bytes);
    unsigned char* data = buffer.data();
};

// Each test gets a fresh fixture: a scratch directory, the real file layer and one path in the
// directory to work on. m_path is built from m_dir, so m_dir has to stay declared above it.
class PlatformFileTest : public ::testing::Test {
protected:
    ScratchDir m_dir;
    SystemFiles m_files;
    std::string m_path = m_dir.path() + "/work";
};

TEST_F(PlatformFileTest, UnbufferedHandleOnExt4UsesODirectAndMovesItsPosition)
{
    Pages buffer{m_files, 2 * kMiB};
    for (uint32_t i = 0; i < 2 * kMiB; ++i) buffer.data[i] = static_cast<unsigned char>(i * 7);

    // The last argument asks for unbuffered I/O. That is a wish, not a promise: direct() tells
    // whether the file system granted it.
    FileHandle file = m_files.open(m_path, Access::ReadWrite, Disposition::CreateNew, true);
    ASSERT_TRUE(file.valid()) << errorText(file.error().code());
    EXPECT_TRUE(file.direct());
    EXPECT_TRUE(hasODirect(file));

    uint32_t doneBytes = 0;
    ASSERT_TRUE(m_files.write(file, buffer.data, kMiB, &doneBytes).ok());
    EXPECT_EQ(doneBytes, kMiB);
    EXPECT_EQ(file.positionBytes(), kMiB);
    // Without this seek the read would start at 1 MiB, where the write left the position, and find
    // only the end of the file.
    m_files.seek(file, 0);
    ASSERT_TRUE(m_files.read(file, buffer.data + kMiB, kMiB, &doneBytes).ok());
    EXPECT_EQ(doneBytes, kMiB);
    EXPECT_EQ(std::memcmp(buffer.data, buffer.data + kMiB, kMiB), 0);

    // At the end of the file a read succeeds with nothing done.
    ASSERT_TRUE(m_files.read(file, buffer.data, kMiB, &doneBytes).ok());
    // doneBytes still held 1 MiB from the read before, so the 0 shows that the count is written
    // even when nothing was transferred.
    EXPECT_EQ(doneBytes, 0u);
    EXPECT_EQ(file.positionBytes(), kMiB);
    EXPECT_TRUE(file.direct()) << "aligned transfers must not fall back";
    file.close();
    EXPECT_FALSE(file.valid());
}

TEST_F(PlatformFileTest, DispositionsCreateOpenAndEmpty)
{
    struct Case {
        const char* name;
        bool fileExists;
        Disposition disposition;
        int error;              // 0: the open succeeds
        // Null means that there must be no file at all, which is not the same as an empty one.
        const char* textAfter;  // the file's contents after the open
    };
    // Each of the three dispositions meets a free name and a taken one. Only CreateAlways empties
    // what it finds; the refused CreateNew has to leave "old" whole.
    const Case cases[] = {
        {"create new, free name", false, Disposition::CreateNew, 0, ""},
        {"create new, taken name", true, Disposition::CreateNew, EEXIST, "old"},
        {"open existing, missing", false, Disposition::OpenExisting, ENOENT, nullptr},
        {"open existing, present", true, Disposition::OpenExisting, 0, "old"},
        {"create always, missing", false, Disposition::CreateAlways, 0, ""},
        {"create always, present", true, Disposition::CreateAlways, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(m_path.c_str());
        if (c.fileExists) writeText(m_path, "old");
        FileHandle file = m_files.open(m_path, Access::ReadWrite, c.disposition, true);
        EXPECT_EQ(file.valid(), c.error == 0);
        if (c.error) {
            EXPECT_EQ(file.error().code(), c.error);
        }
        // Also runs after a refused open, so close() has to accept a handle that holds nothing.
        file.close();
        if (c.textAfter) {
            EXPECT_EQ(readAll(m_path), c.textAfter);
        } else {
            EXPECT_NE(::access(m_path.c_str(), F_OK), 0);
        }
    }
}

TEST_F(PlatformFileTest, NewFilesAreMode0600)
{
    // With a umask of 0 the kernel takes no bits away, and the mode seen below is the one the
    // layer asked for. A umask of 022 would turn a request for 0622 into 0600 and hide it.
    mode_t old = umask(0);
    FileHandle file = m_files.open(m_path, Access::ReadWrite, Disposition::CreateNew, true);
    // Put back at once, because the umask belongs to the whole process and later tests make files
    // too.
    umask(old);
    file.close();
    struct stat st {};
    ASSERT_EQ(::stat(m_path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PlatformFileTest, OpenFileIsExclusiveAndIsNotEmptiedBySecondOpen)
{
    writeText(m_path, "kept");
    // A handle opened only for reading is enough to shut the others out, whatever access they ask
    // for.
    FileHandle first = m_files.open(m_path, Access::Read, Disposition::OpenExisting, true);
    ASSERT_TRUE(first.valid());

    // CreateAlways is the case that could lose data: if the file were truncated before the lock is
    // won, the refused open would still have emptied it.
    for (Disposition d : {Disposition::OpenExisting, Disposition::CreateAlways}) {
        FileHandle second = m_files.open(m_path, Access::ReadWrite, d, true);
        EXPECT_FALSE(second.valid());
        EXPECT_EQ(second.error().code(), EBUSY);
    }
    // The first handle is still open here, so the lock does not stop a reader that goes past the
    // layer.
    EXPECT_EQ(readAll(m_path), "kept");

    first.close();
    FileHandle again = m_files.open(m_path, Access::Read, Disposition::OpenExisting, true);
    EXPECT_TRUE(again.valid());
    again.close();
}

// A handle closes its file once, when its last owner lets it go: a move hands
// the file (and its lock) on, and assigning over a handle closes what it held.
TEST_F(PlatformFileTest, HandleClosesItsFileOnceThroughTheLayerThatOpenedIt)
{
    FaultyFiles counted{m_files};
    {
        FileHandle first = counted.open(m_path, Access::ReadWrite, Disposition::CreateNew, true);
        ASSERT_TRUE(first.valid());
        FileHandle second = std::move(first);
        EXPECT_FALSE(first.valid());
        EXPECT_TRUE(second.valid());
        EXPECT_EQ(counted.calls[Call::Close], 0);
        // Asked of the real layer directly, so this probe does not disturb the counts. The refusal
        // shows that the file is still locked, now by the second handle.
        EXPECT_FALSE(m_files.open(m_path, Access::Read, Disposition::OpenExisting, true).valid())
            << "the lock went with the move";

        // Assigning an empty handle closes the file that second held, and the count goes from 0 to
        // 1.
        second = FileHandle();
        EXPECT_EQ(counted.calls[Call::Close], 1);
        FileHandle third = counted.open(m_path, Access::Read, Disposition::OpenExisting, true);
        EXPECT_TRUE(third.valid()) << "the close released the lock";
    }
    // One close for each of the two opens; the other came from the destructor of third. By then
    // first and second were empty and added nothing.
    EXPECT_EQ(counted.calls[Call::Close], 2);
}

TEST_F(PlatformFileTest, SymbolicLinksAreNotFollowed)
{
    std::string target = m_dir.path() + "/target";
    writeText(target, "target");
    ASSERT_EQ(::symlink(target.c_str(), m_path.c_str()), 0);

    // CreateAlways would truncate the target if the link were followed, which the last check would
    // show. ELOOP is what open() gives when O_NOFOLLOW meets a link.
    FileHandle file = m_files.open(m_path, Access::ReadWrite, Disposition::CreateAlways, true);
    EXPECT_FALSE(file.valid());
    EXPECT_EQ(file.error().code(), ELOOP);
    EXPECT_FALSE(m_files.writeWholeFileBuffered(m_path, "x", 1).ok());
    EXPECT_EQ(readAll(target), "target");
}

TEST_F(PlatformFileTest, SetEndOfFileGrowsWithAllocatedBlocksAndShrinks)
{
    FileHandle file = m_files.open(m_path, Access::ReadWrite, Disposition::CreateNew, true);
    // A seek past the end moves only the handle's position. setEndOfFile then makes that position
    // the end of the file, whether the file has to grow or to shrink.
    m_files.seek(file, 8 * kMiB);
    ASSERT_TRUE(m_files.setEndOfFile(file).ok());
    uint64_t sizeBytes = 0;
    ASSERT_TRUE(m_files.sizeOf(file, &sizeBytes).ok());
    EXPECT_EQ(sizeBytes, 8 * kMiB);
    struct stat st {};
    ::stat(m_path.c_str(), &st);
    // st_blocks counts units of 512 bytes whatever the file system's block size is: 8 MiB need at
    // least 16384 of them, and a sparse file would show far fewer.
    EXPECT_GE(static_cast<uint64_t>(st.st_blocks) * 512, 8ull * kMiB) << "the file is sparse";

    m_files.seek(file, kMiB);
    ASSERT_TRUE(m_files.setEndOfFile(file).ok());
    ASSERT_TRUE(m_files.sizeOf(file, &sizeBytes).ok());
    EXPECT_EQ(sizeBytes, kMiB);
    file.close();
}

TEST_F(PlatformFileTest, RefusedODirectOpenFallsBackToBufferedHandle)
{
    NoDirectFiles noDirect;
    // The file stays between the rounds: CreateNew makes it and the other two find it. CreateNew
    // is the delicate one, since a refused open can leave an empty file under the name, which the
    // fallback then has to accept.
    for (Disposition d :
         {Disposition::CreateNew, Disposition::OpenExisting, Disposition::CreateAlways}) {
        SCOPED_TRACE(static_cast<int>(d));
        FileHandle file = noDirect.open(m_path, Access::ReadWrite, d, true);
        ASSERT_TRUE(file.valid()) << errorText(file.error().code());
        EXPECT_FALSE(file.direct());
        EXPECT_FALSE(hasODirect(file));
        file.close();
    }
    EXPECT_EQ(noDirect.refusedOpens, 3);
}

TEST_F(PlatformFileTest, FallbackCreateNewStillRefusesAnotherOwnersFile)
{
    // The refused open made an empty file; one with contents was there before
    // the fallback got to it and is not taken over.
    struct Racing final : public SystemFiles {
        std::string path;
        // Stands between the layer and the kernel. An open with O_DIRECT leaves a rival's file
        // under the name and fails as on a file system without direct I/O; the fallback's open,
        // without the flag, goes through to the real call.
        int systemOpen(const char* p, int flags, unsigned mode) override
        {
            if (!(flags & O_DIRECT)) return SystemFiles::systemOpen(p, flags, mode);
            std::ofstream(path) << "someone else's";
            // Set last, because the stream's own system calls may change errno.
            errno = EINVAL;
            return -1;
        }
    } racing;
    racing.path = m_path;
    FileHandle file = racing.open(m_path, Access::ReadWrite, Disposition::CreateNew, true);
    EXPECT_FALSE(file.valid());
    // The caller gets the error of a taken name, not the EINVAL of the refused direct open.
    EXPECT_EQ(file.error().code(), EEXIST);
    EXPECT_EQ(readAll(m_path), "someone else's");
}

TEST_F(PlatformFileTest, RefusedTransferFallsBackAndStillMovesTheData)
{
    Pages buffer{m_files, 2 * kMiB};
    std::memset(buffer.data, 0x5A, 2 * kMiB);
    FileHandle file = m_files.open(m_path, Access::ReadWrite, Disposition::CreateNew, true);
    ASSERT_TRUE(file.direct());

    // An unaligned buffer makes ext4 refuse the O_DIRECT transfer with EINVAL.
    uint32_t doneBytes = 0;
    // Only the memory address is off by one; length and file offset stay multiples of 4096. The
    // caller sees a plain success, because the layer drops O_DIRECT and repeats the transfer.
    ASSERT_TRUE(m_files.write(file, buffer.data + 1, 4096, &doneBytes).ok());
    EXPECT_EQ(doneBytes, 4096u);
    // The fallback lasts for the handle: its own record and the kernel's flag have both changed.
    EXPECT_FALSE(file.direct());
    EXPECT_FALSE(hasODirect(file));
    file.close();
    EXPECT_EQ(readAll(m_path), std::string(4096, '\x5A'));
}

TEST_F(PlatformFileTest, BufferedHandleLeavesNoPagesInTheCache)
{
    NoDirectFiles noDirect;
    Pages buffer{m_files, kMiB};
    std::memset(buffer.data, 0x33, kMiB);
    FileHandle file = noDirect.open(m_path, Access::ReadWrite, Disposition::CreateNew, true);
    ASSERT_FALSE(file.direct());
    uint32_t doneBytes = 0;
    ASSERT_TRUE(noDirect.write(file, buffer.data, kMiB, &doneBytes).ok());
    // Dirty pages cannot be dropped from the cache, so a flush has to write them out before it
    // lets them go.
    ASSERT_TRUE(noDirect.flush(file).ok());
    EXPECT_EQ(residentPages(m_path), 0u) << "after a flush";

    noDirect.seek(file, 0);
    ASSERT_TRUE(noDirect.read(file, buffer.data, kMiB, &doneBytes).ok());
    // The counter-check: a buffered read does fill the cache, so the zeros around it do not come
    // from a probe that sees nothing.
    EXPECT_GT(residentPages(m_path), 0u);
    // On a buffered handle the seek back also drops the pages read so far, so a second pass reads
    // from the drive and not from memory.
    noDirect.seek(file, 0);
    EXPECT_EQ(residentPages(m_path), 0u) << "after a seek back";

    // Fills the cache once more, so that there are pages for the close to drop.
    ASSERT_TRUE(noDirect.read(file, buffer.data, kMiB, &doneBytes).ok());
    file.close();
    EXPECT_EQ(residentPages(m_path), 0u) << "after the close";
}

TEST_F(PlatformFileTest, DirectoriesNamesAndDeletion)
{
    std::string sub = m_dir.path() + "/sub";
    EXPECT_FALSE(m_files.exists(sub));
    ASSERT_TRUE(m_files.createDirectory(sub).ok());
    struct stat st {};
    ::stat(sub.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(m_files.exists(sub));
    EXPECT_EQ(m_files.createDirectory(sub).code(), EEXIST);

    std::string dangling = m_dir.path() + "/dangling";
    // A check that follows links, as stat does, would call this name free, since the target does
    // not exist. exists() has to look at the link itself.
    ASSERT_EQ(::symlink("/nonexistent/velmora", dangling.c_str()), 0);
    EXPECT_TRUE(m_files.exists(dangling)) << "a dangling link still takes the name";

    writeText(sub + "/file", "x");
    EXPECT_EQ(m_files.removeDirectory(sub).code(), ENOTEMPTY);
    EXPECT_TRUE(m_files.deleteFile(sub + "/file").ok());
    EXPECT_EQ(m_files.deleteFile(sub + "/file").code(), ENOENT);
    EXPECT_TRUE(m_files.removeDirectory(sub).ok());
    EXPECT_FALSE(m_files.exists(sub));
}

// Through the open directory: its files go wherever it was moved, and it goes
// only from where its name is still it; a directory of someone else's that
// took the name is left.
TEST_F(PlatformFileTest, DeletionThroughAnOpenDirectory)
{
    const std::string sub = m_dir.path() + "/sub";
    const std::string moved = m_dir.path() + "/moved";
    ASSERT_TRUE(m_files.createDirectory(sub).ok());
    // The handle holds the directory itself and not its name, which is why it still leads to the
    // right one after the rename below.
    FileHandle directory = m_files.lockDirectory(sub);
    ASSERT_TRUE(directory.valid());
    writeText(sub + "/file", "x");
    ASSERT_EQ(::rename(sub.c_str(), moved.c_str()), 0);
    // Another directory now has the old name, so a deletion that went by the path would hit the
    // wrong one.
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);

    EXPECT_TRUE(m_files.deleteFileIn(directory, "file").ok());
    EXPECT_FALSE(m_files.exists(moved + "/file"));
    EXPECT_EQ(m_files.deleteFileIn(directory, "file").code(), ENOENT);
    // ENOENT although a directory called "sub" exists: it is not the one the handle holds, so for
    // this call the name does not lead to it.
    EXPECT_EQ(m_files.removeOpenDirectory(directory, "sub").code(), ENOENT);
    EXPECT_TRUE(m_files.exists(sub));
    EXPECT_TRUE(m_files.removeOpenDirectory(directory, "moved").ok());
    EXPECT_FALSE(m_files.exists(moved));
}

TEST_F(PlatformFileTest, CompressionFlagsOnExt4)
{
    writeText(m_path, "data");
    EXPECT_FALSE(m_files.isCompressed(m_path));
    EXPECT_FALSE(m_files.isCompressed(m_dir.path() + "/missing"));
    FileHandle file = m_files.open(m_path, Access::ReadWrite, Disposition::OpenExisting, true);
    // The file was not compressed to begin with, so this call and the one for the directory have
    // to leave both flag and data as they were.
    m_files.setCompressionOff(file);
    file.close();
    m_files.setDirectoryCompressionOff(m_dir.path());
    EXPECT_FALSE(m_files.isCompressed(m_path));
    EXPECT_EQ(readAll(m_path), "data");
}

// ext4 refuses FS_NOCOW_FL as not supported: that is no error; a directory
// that is not there is.
TEST_F(PlatformFileTest, CopyOnWriteOffOnExt4AndOnAMissingDirectory)
{
    EXPECT_TRUE(m_files.setDirectoryCopyOnWriteOff(m_dir.path()).ok());
    EXPECT_EQ(m_files.setDirectoryCopyOnWriteOff(m_dir.path() + "/missing").code(), ENOENT);
}

TEST_F(PlatformFileTest, FreeSpaceOfTheFileSystemAndOfAMissingPath)
{
    SpaceInfo space;
    ASSERT_TRUE(m_files.freeSpace(m_dir.path(), &space).ok());
    EXPECT_GT(space.totalBytes, 0u);
    EXPECT_LE(space.availableBytes, space.totalBytes);
    EXPECT_EQ(m_files.freeSpace(m_dir.path() + "/missing", &space).code(), ENOENT);
}

// It makes a new file only: a name that is taken stays whole.
TEST_F(PlatformFileTest, WriteWholeFileBufferedMakesANewFileOnly)
{
    ASSERT_TRUE(m_files.writeWholeFileBuffered(m_path, "new", 3).ok());
    EXPECT_EQ(readAll(m_path), "new");
    EXPECT_EQ(m_files.writeWholeFileBuffered(m_path, "other", 5).code(), EEXIST);
    EXPECT_EQ(readAll(m_path), "new");
    // Missing parent directories are not made; the call fails.
    EXPECT_EQ(m_files.writeWholeFileBuffered(m_dir.path() + "/no/such/dir", "x", 1).code(), ENOENT);
}

// The system's transparent huge page mode, e.g. "madvise", from "always [madvise] never".
std::string hugePageMode()
{
    std::string text = readAll("/sys/kernel/mm/transparent_hugepage/enabled");
    // In "always [madvise] never" the brackets are at 7 and 15, so the 7 characters from 8 on are
    // taken. Without brackets, as when the kernel has no such file and the text is empty, the mode
    // counts as "never".
    size_t open = text.find('['), close = text.find(']');
    return open == std::string::npos || close == std::string::npos
               ? "never"
               : text.substr(open + 1, close - open - 1);
}

// True when /proc/self/smaps says the mapping that starts at `start` may get huge pages.
bool mayGetHugePages(const void* start)
{
    std::ifstream smaps("/proc/self/smaps");
    char head[32];
    // smaps heads each mapping with its range in lower-case hex, such as
    // 7f0000000000-7f0000200000. Start address and dash together match a mapping that begins right
    // here, not one that merely contains the address.
    std::snprintf(head, sizeof head, "%lx-",
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(start)));
    bool inMapping = false;
    for (std::string line; std::getline(smaps, line);) {
        // Only a header line has a dash before its first space, so inMapping changes at headers
        // and holds for the field lines below them.
        if (line.find('-') != std::string::npos && line.find(' ') > line.find('-'))
            inMapping = line.rfind(head, 0) == 0;
        if (inMapping && line.rfind("THPeligible:", 0) == 0)
            return line.find('1') != std::string::npos;
    }
    return false;
}

// mincore fails when a page of the range is not mapped, so success means that the whole range is;
// what it says about residency is ignored. start must be page-aligned, or the call fails for that
// reason alone.
bool mapped(const void* start, size_t bytes)
{
    std::vector<unsigned char> pages((bytes + 4095) / 4096);
    return mincore(const_cast<void*>(start), bytes, pages.data()) == 0;
}

TEST_F(PlatformFileTest, PagesAreAlignedZeroedFreedWholeOrRefused)
{
    struct Case {
        size_t bytes;
        size_t alignBytes;   // huge-page aligned from 1 MiB on
        size_t mappedBytes;  // what freeing the buffer must unmap
    };
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // From 1 MiB on, sizes are rounded up to whole 2 MiB pages: 1 MiB takes one of them, 3 MiB + 5
    // bytes take two. The small buffer stays on normal pages and is aligned only to those.
    const Case cases[] = {
        {3 * 4096 + 10, page, 3 * 4096 + 10},
        {kMiB, 2 * kMiB, 2 * kMiB},
        {2 * kMiB, 2 * kMiB, 2 * kMiB},
        {3 * kMiB + 5, 2 * kMiB, 4 * kMiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        PageBuffer buffer = m_files.allocatePages(c.bytes);
        unsigned char* data = buffer.data();
        ASSERT_NE(data, nullptr);
        // The buffer tells the size asked for and not the rounded one: 3 MiB + 5, though 4 MiB are
        // mapped.
        EXPECT_EQ(buffer.sizeBytes(), c.bytes);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % c.alignBytes, 0u);
        for (size_t i = 0; i < c.bytes; ++i) ASSERT_EQ(data[i], 0) << i;
        std::memset(data, 0x5A, c.bytes);
        EXPECT_TRUE(mapped(data, c.mappedBytes));
        if (c.alignBytes > page && hugePageMode() != "never") {
            EXPECT_TRUE(mayGetHugePages(data));
        }
        // Frees the pages. From here on data is a dead address that may be handed to mincore but
        // not read.
        buffer = PageBuffer();
        EXPECT_FALSE(mapped(data, page));
        // For the 1 MiB buffer this page lies just below 2 MiB, past the bytes asked for.
        // Unmapping only sizeBytes() would leave it behind.
        EXPECT_FALSE(mapped(data + c.mappedBytes - page, page));
    }

    // The first size is more than a process can map. The second wraps past zero when it is rounded
    // up to 2 MiB, and must be refused rather than become a tiny buffer.
    for (size_t refusedBytes : {size_t{1} << 62, SIZE_MAX - 4096}) {
        const PageBuffer refused = m_files.allocatePages(refusedBytes);
        EXPECT_TRUE(refused.empty());
        EXPECT_EQ(refused.error().code(), ENOMEM);
    }
}

TEST_F(PlatformFileTest, BufferIsUnmappedOnceWhenItsLastOwnerGoes)
{
    FaultyFiles counted{m_files};
    unsigned char* data = nullptr;
    {
        PageBuffer first = counted.allocatePages(kMiB);
        data = first.data();
        ASSERT_NE(data, nullptr);
        PageBuffer second = std::move(first);
        EXPECT_TRUE(first.empty());
        EXPECT_EQ(second.data(), data);
        EXPECT_EQ(second.sizeBytes(), kMiB);
        EXPECT_TRUE(mapped(data, kMiB));
        EXPECT_EQ(counted.calls[Call::Free], 0);
    }
    EXPECT_FALSE(mapped(data, 4096));
    // Two owners, one free: first gave its pages up in the move, so only the destructor of second
    // has something to return.
    EXPECT_EQ(counted.calls[Call::Free], 1);
}

TEST(TickTest, ElapsedIsTheWrappingDifferenceReadAsSigned)
{
    struct Case {
        uint32_t startMs, nowMs;
        int32_t elapsedMs;
    };
    // 0x100 - 0xFFFFFF00 is 0x200 in 32-bit unsigned arithmetic, and 400 - 500 is 0xFFFFFF9C,
    // which reads as -100 when signed. The result is right as long as the two readings are less
    // than 2^31 ms apart, about 24.8 days.
    const Case cases[] = {
        {1000, 1600, 600},
        {0xFFFFFF00u, 0x00000100u, 0x200},  // across the wrap
        {0xFFFFFFFFu, 0u, 1},
        {500, 400, -100},  // a reading before the start
    };
    for (const Case& c : cases) EXPECT_EQ(elapsedMs(c.startMs, c.nowMs), c.elapsedMs);
}

TEST(TickTest, SystemTickFollowsTheMonotonicClock)
{
    SystemTick tick;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Computed in 64 bits and then cut to 32, so that it wraps at the same moment as the tick.
    uint32_t expectedMs = static_cast<uint32_t>(now.tv_sec * 1000ull + now.tv_nsec / 1000000);
    int32_t driftMs = elapsedMs(expectedMs, tick.nowMs());
    // The clock was read before the tick, so the drift cannot be negative; a minute of room allows
    // for a machine that stalls in between.
    EXPECT_GE(driftMs, 0);
    EXPECT_LT(driftMs, 60000);
}

TEST(GeneratorTest, GivesTheClassicSequenceFromStateOne)
{
    ClassicRandom generator;
    // No seed is given. Each call moves the state on, so the values have to come in this order and
    // one call too many would shift all that follow.
    for (int expected : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358})
        EXPECT_EQ(generator.next(), expected);
}

TEST(ErrorTextTest, GivesTheSystemsWords)
{
    EXPECT_EQ(errorText(ENOENT), "No such file or directory");
    EXPECT_EQ(errorText(EROFS), "Read-only file system");
}

}  // namespace
}  // namespace velmora
