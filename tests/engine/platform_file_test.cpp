// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/classic/classic_random.h"
#include "engine/platform/error_text.h"
#include "engine/platform/platform_file.h"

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

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

bool HasODirect(const FileHandle& file)
{
    return (fcntl(file.fd(), F_GETFL) & O_DIRECT) != 0;
}

// Pages of the file that the page cache holds now.
size_t ResidentPages(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY);
    struct stat st {};
    fstat(fd, &st);
    long page = sysconf(_SC_PAGESIZE);
    size_t pages = (st.st_size + page - 1) / page;
    void* map = mmap(nullptr, st.st_size, PROT_READ, MAP_SHARED, fd, 0);
    std::vector<unsigned char> resident(pages);
    mincore(map, st.st_size, resident.data());
    munmap(map, st.st_size);
    ::close(fd);
    size_t count = 0;
    for (unsigned char r : resident) count += r & 1;
    return count;
}

// Page-aligned memory of the real layer, freed at the end of the scope.
struct Pages {
    SystemFiles& files;
    size_t bytes;
    PageBuffer buffer = files.AllocatePages(bytes);
    unsigned char* data = buffer.data();
};

class PlatformFileTest : public ::testing::Test {
protected:
    ScratchDir dir;
    SystemFiles files;
    std::string path = dir.Path() + "/work";
};

TEST_F(PlatformFileTest, UnbufferedHandleOnExt4UsesODirectAndMovesItsPosition)
{
    Pages buffer{files, 2 * kMiB};
    for (uint32_t i = 0; i < 2 * kMiB; ++i) buffer.data[i] = static_cast<unsigned char>(i * 7);

    FileHandle file = files.Open(path, Access::ReadWrite, Disposition::CreateNew, true);
    ASSERT_TRUE(file.valid()) << ErrorText(file.error().code());
    EXPECT_TRUE(file.direct());
    EXPECT_TRUE(HasODirect(file));

    uint32_t doneBytes = 0;
    ASSERT_TRUE(files.Write(file, buffer.data, kMiB, &doneBytes).ok());
    EXPECT_EQ(doneBytes, kMiB);
    EXPECT_EQ(file.positionBytes(), kMiB);
    files.Seek(file, 0);
    ASSERT_TRUE(files.Read(file, buffer.data + kMiB, kMiB, &doneBytes).ok());
    EXPECT_EQ(doneBytes, kMiB);
    EXPECT_EQ(std::memcmp(buffer.data, buffer.data + kMiB, kMiB), 0);

    // At the end of the file a read succeeds with nothing done.
    ASSERT_TRUE(files.Read(file, buffer.data, kMiB, &doneBytes).ok());
    EXPECT_EQ(doneBytes, 0u);
    EXPECT_EQ(file.positionBytes(), kMiB);
    EXPECT_TRUE(file.direct()) << "aligned transfers must not fall back";
    file.Close();
    EXPECT_FALSE(file.valid());
}

TEST_F(PlatformFileTest, DispositionsCreateOpenAndEmpty)
{
    struct Case {
        const char* name;
        bool fileExists;
        Disposition disposition;
        int error;              // 0: the open succeeds
        const char* textAfter;  // the file's contents after the open
    };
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
        ::unlink(path.c_str());
        if (c.fileExists) WriteText(path, "old");
        FileHandle file = files.Open(path, Access::ReadWrite, c.disposition, true);
        EXPECT_EQ(file.valid(), c.error == 0);
        if (c.error) {
            EXPECT_EQ(file.error().code(), c.error);
        }
        file.Close();
        if (c.textAfter) {
            EXPECT_EQ(ReadAll(path), c.textAfter);
        } else {
            EXPECT_NE(::access(path.c_str(), F_OK), 0);
        }
    }
}

TEST_F(PlatformFileTest, NewFilesAreMode0600)
{
    mode_t old = umask(0);
    FileHandle file = files.Open(path, Access::ReadWrite, Disposition::CreateNew, true);
    umask(old);
    file.Close();
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PlatformFileTest, OpenFileIsExclusiveAndIsNotEmptiedBySecondOpen)
{
    WriteText(path, "kept");
    FileHandle first = files.Open(path, Access::Read, Disposition::OpenExisting, true);
    ASSERT_TRUE(first.valid());

    for (Disposition d : {Disposition::OpenExisting, Disposition::CreateAlways}) {
        FileHandle second = files.Open(path, Access::ReadWrite, d, true);
        EXPECT_FALSE(second.valid());
        EXPECT_EQ(second.error().code(), EBUSY);
    }
    EXPECT_EQ(ReadAll(path), "kept");

    first.Close();
    FileHandle again = files.Open(path, Access::Read, Disposition::OpenExisting, true);
    EXPECT_TRUE(again.valid());
    again.Close();
}

// A handle closes its file once, when its last owner lets it go: a move hands
// the file (and its lock) on, and assigning over a handle closes what it held.
TEST_F(PlatformFileTest, HandleClosesItsFileOnceThroughTheLayerThatOpenedIt)
{
    FaultyFiles counted{files};
    {
        FileHandle first = counted.Open(path, Access::ReadWrite, Disposition::CreateNew, true);
        ASSERT_TRUE(first.valid());
        FileHandle second = std::move(first);
        EXPECT_FALSE(first.valid());
        EXPECT_TRUE(second.valid());
        EXPECT_EQ(counted.calls[Call::Close], 0);
        EXPECT_FALSE(files.Open(path, Access::Read, Disposition::OpenExisting, true).valid())
            << "the lock went with the move";

        second = FileHandle();
        EXPECT_EQ(counted.calls[Call::Close], 1);
        FileHandle third = counted.Open(path, Access::Read, Disposition::OpenExisting, true);
        EXPECT_TRUE(third.valid()) << "the close released the lock";
    }
    EXPECT_EQ(counted.calls[Call::Close], 2);
}

TEST_F(PlatformFileTest, SymbolicLinksAreNotFollowed)
{
    std::string target = dir.Path() + "/target";
    WriteText(target, "target");
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);

    FileHandle file = files.Open(path, Access::ReadWrite, Disposition::CreateAlways, true);
    EXPECT_FALSE(file.valid());
    EXPECT_EQ(file.error().code(), ELOOP);
    EXPECT_FALSE(files.WriteWholeFileBuffered(path, "x", 1).ok());
    EXPECT_EQ(ReadAll(target), "target");
}

TEST_F(PlatformFileTest, SetEndOfFileGrowsWithAllocatedBlocksAndShrinks)
{
    FileHandle file = files.Open(path, Access::ReadWrite, Disposition::CreateNew, true);
    files.Seek(file, 8 * kMiB);
    ASSERT_TRUE(files.SetEndOfFile(file).ok());
    uint64_t sizeBytes = 0;
    ASSERT_TRUE(files.SizeOf(file, &sizeBytes).ok());
    EXPECT_EQ(sizeBytes, 8 * kMiB);
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_GE(static_cast<uint64_t>(st.st_blocks) * 512, 8ull * kMiB) << "the file is sparse";

    files.Seek(file, kMiB);
    ASSERT_TRUE(files.SetEndOfFile(file).ok());
    ASSERT_TRUE(files.SizeOf(file, &sizeBytes).ok());
    EXPECT_EQ(sizeBytes, kMiB);
    file.Close();
}

TEST_F(PlatformFileTest, RefusedODirectOpenFallsBackToBufferedHandle)
{
    NoDirectFiles noDirect;
    for (Disposition d : {Disposition::CreateNew, Disposition::OpenExisting,
                          Disposition::CreateAlways}) {
        SCOPED_TRACE(static_cast<int>(d));
        FileHandle file = noDirect.Open(path, Access::ReadWrite, d, true);
        ASSERT_TRUE(file.valid()) << ErrorText(file.error().code());
        EXPECT_FALSE(file.direct());
        EXPECT_FALSE(HasODirect(file));
        file.Close();
    }
    EXPECT_EQ(noDirect.refusedOpens, 3);
}

TEST_F(PlatformFileTest, FallbackCreateNewStillRefusesAnotherOwnersFile)
{
    // The refused open made an empty file; one with contents was there before
    // the fallback got to it and is not taken over.
    struct Racing final : public SystemFiles {
        std::string path;
        int SystemOpen(const char* p, int flags, unsigned mode) override
        {
            if (!(flags & O_DIRECT)) return SystemFiles::SystemOpen(p, flags, mode);
            std::ofstream(path) << "someone else's";
            errno = EINVAL;
            return -1;
        }
    } racing;
    racing.path = path;
    FileHandle file = racing.Open(path, Access::ReadWrite, Disposition::CreateNew, true);
    EXPECT_FALSE(file.valid());
    EXPECT_EQ(file.error().code(), EEXIST);
    EXPECT_EQ(ReadAll(path), "someone else's");
}

TEST_F(PlatformFileTest, RefusedTransferFallsBackAndStillMovesTheData)
{
    Pages buffer{files, 2 * kMiB};
    std::memset(buffer.data, 0x5A, 2 * kMiB);
    FileHandle file = files.Open(path, Access::ReadWrite, Disposition::CreateNew, true);
    ASSERT_TRUE(file.direct());

    // An unaligned buffer makes ext4 refuse the O_DIRECT transfer with EINVAL.
    uint32_t doneBytes = 0;
    ASSERT_TRUE(files.Write(file, buffer.data + 1, 4096, &doneBytes).ok());
    EXPECT_EQ(doneBytes, 4096u);
    EXPECT_FALSE(file.direct());
    EXPECT_FALSE(HasODirect(file));
    file.Close();
    EXPECT_EQ(ReadAll(path), std::string(4096, '\x5A'));
}

TEST_F(PlatformFileTest, BufferedHandleLeavesNoPagesInTheCache)
{
    NoDirectFiles noDirect;
    Pages buffer{files, kMiB};
    std::memset(buffer.data, 0x33, kMiB);
    FileHandle file = noDirect.Open(path, Access::ReadWrite, Disposition::CreateNew, true);
    ASSERT_FALSE(file.direct());
    uint32_t doneBytes = 0;
    ASSERT_TRUE(noDirect.Write(file, buffer.data, kMiB, &doneBytes).ok());
    ASSERT_TRUE(noDirect.Flush(file).ok());
    EXPECT_EQ(ResidentPages(path), 0u) << "after a flush";

    noDirect.Seek(file, 0);
    ASSERT_TRUE(noDirect.Read(file, buffer.data, kMiB, &doneBytes).ok());
    EXPECT_GT(ResidentPages(path), 0u);
    noDirect.Seek(file, 0);
    EXPECT_EQ(ResidentPages(path), 0u) << "after a seek back";

    ASSERT_TRUE(noDirect.Read(file, buffer.data, kMiB, &doneBytes).ok());
    file.Close();
    EXPECT_EQ(ResidentPages(path), 0u) << "after the close";
}

TEST_F(PlatformFileTest, DirectoriesNamesAndDeletion)
{
    std::string sub = dir.Path() + "/sub";
    EXPECT_FALSE(files.Exists(sub));
    ASSERT_TRUE(files.CreateDirectory(sub).ok());
    struct stat st {};
    ::stat(sub.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(files.Exists(sub));
    EXPECT_EQ(files.CreateDirectory(sub).code(), EEXIST);

    std::string dangling = dir.Path() + "/dangling";
    ASSERT_EQ(::symlink("/nonexistent/velmora", dangling.c_str()), 0);
    EXPECT_TRUE(files.Exists(dangling)) << "a dangling link still takes the name";

    WriteText(sub + "/file", "x");
    EXPECT_EQ(files.RemoveDirectory(sub).code(), ENOTEMPTY);
    EXPECT_TRUE(files.DeleteFile(sub + "/file").ok());
    EXPECT_EQ(files.DeleteFile(sub + "/file").code(), ENOENT);
    EXPECT_TRUE(files.RemoveDirectory(sub).ok());
    EXPECT_FALSE(files.Exists(sub));
}

TEST_F(PlatformFileTest, CompressionFlagsOnExt4)
{
    WriteText(path, "data");
    EXPECT_FALSE(files.IsCompressed(path));
    EXPECT_FALSE(files.IsCompressed(dir.Path() + "/missing"));
    FileHandle file = files.Open(path, Access::ReadWrite, Disposition::OpenExisting, true);
    files.SetCompressionOff(file);
    file.Close();
    files.SetDirectoryCompressionOff(dir.Path());
    EXPECT_FALSE(files.IsCompressed(path));
    EXPECT_EQ(ReadAll(path), "data");
}

// ext4 refuses FS_NOCOW_FL as not supported: that is no error; a directory
// that is not there is.
TEST_F(PlatformFileTest, CopyOnWriteOffOnExt4AndOnAMissingDirectory)
{
    EXPECT_TRUE(files.SetDirectoryCopyOnWriteOff(dir.Path()).ok());
    EXPECT_EQ(files.SetDirectoryCopyOnWriteOff(dir.Path() + "/missing").code(), ENOENT);
}

TEST_F(PlatformFileTest, FreeSpaceOfTheFileSystemAndOfAMissingPath)
{
    SpaceInfo space;
    ASSERT_TRUE(files.FreeSpace(dir.Path(), &space).ok());
    EXPECT_GT(space.totalBytes, 0u);
    EXPECT_LE(space.availableBytes, space.totalBytes);
    EXPECT_EQ(files.FreeSpace(dir.Path() + "/missing", &space).code(), ENOENT);
}

// It makes a new file only: a name that is taken stays whole.
TEST_F(PlatformFileTest, WriteWholeFileBufferedMakesANewFileOnly)
{
    ASSERT_TRUE(files.WriteWholeFileBuffered(path, "new", 3).ok());
    EXPECT_EQ(ReadAll(path), "new");
    EXPECT_EQ(files.WriteWholeFileBuffered(path, "other", 5).code(), EEXIST);
    EXPECT_EQ(ReadAll(path), "new");
    EXPECT_EQ(files.WriteWholeFileBuffered(dir.Path() + "/no/such/dir", "x", 1).code(), ENOENT);
}

// The system's transparent huge page mode, e.g. "madvise", from "always [madvise] never".
std::string HugePageMode()
{
    std::string text = ReadAll("/sys/kernel/mm/transparent_hugepage/enabled");
    size_t open = text.find('['), close = text.find(']');
    return open == std::string::npos || close == std::string::npos
               ? "never"
               : text.substr(open + 1, close - open - 1);
}

// True when /proc/self/smaps says the mapping that starts at `start` may get huge pages.
bool MayGetHugePages(const void* start)
{
    std::ifstream smaps("/proc/self/smaps");
    char head[32];
    std::snprintf(head, sizeof head, "%lx-", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(start)));
    bool inMapping = false;
    for (std::string line; std::getline(smaps, line);) {
        if (line.find('-') != std::string::npos && line.find(' ') > line.find('-'))
            inMapping = line.rfind(head, 0) == 0;
        if (inMapping && line.rfind("THPeligible:", 0) == 0) return line.find('1') != std::string::npos;
    }
    return false;
}

bool Mapped(const void* start, size_t bytes)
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
    const Case cases[] = {
        {3 * 4096 + 10, page, 3 * 4096 + 10},
        {kMiB, 2 * kMiB, 2 * kMiB},
        {2 * kMiB, 2 * kMiB, 2 * kMiB},
        {3 * kMiB + 5, 2 * kMiB, 4 * kMiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        PageBuffer buffer = files.AllocatePages(c.bytes);
        unsigned char* data = buffer.data();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(buffer.sizeBytes(), c.bytes);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % c.alignBytes, 0u);
        for (size_t i = 0; i < c.bytes; ++i) ASSERT_EQ(data[i], 0) << i;
        std::memset(data, 0x5A, c.bytes);
        EXPECT_TRUE(Mapped(data, c.mappedBytes));
        if (c.alignBytes > page && HugePageMode() != "never") {
            EXPECT_TRUE(MayGetHugePages(data));
        }
        buffer = PageBuffer();
        EXPECT_FALSE(Mapped(data, page));
        EXPECT_FALSE(Mapped(data + c.mappedBytes - page, page));
    }

    for (size_t refusedBytes : {size_t{1} << 62, SIZE_MAX - 4096}) {
        const PageBuffer refused = files.AllocatePages(refusedBytes);
        EXPECT_TRUE(refused.empty());
        EXPECT_EQ(refused.error().code(), ENOMEM);
    }
}

TEST_F(PlatformFileTest, BufferIsUnmappedOnceWhenItsLastOwnerGoes)
{
    FaultyFiles counted{files};
    unsigned char* data = nullptr;
    {
        PageBuffer first = counted.AllocatePages(kMiB);
        data = first.data();
        ASSERT_NE(data, nullptr);
        PageBuffer second = std::move(first);
        EXPECT_TRUE(first.empty());
        EXPECT_EQ(second.data(), data);
        EXPECT_EQ(second.sizeBytes(), kMiB);
        EXPECT_TRUE(Mapped(data, kMiB));
        EXPECT_EQ(counted.calls[Call::Free], 0);
    }
    EXPECT_FALSE(Mapped(data, 4096));
    EXPECT_EQ(counted.calls[Call::Free], 1);
}

TEST(TickTest, ElapsedIsTheWrappingDifferenceReadAsSigned)
{
    struct Case {
        uint32_t startMs, nowMs;
        int32_t elapsedMs;
    };
    const Case cases[] = {
        {1000, 1600, 600},
        {0xFFFFFF00u, 0x00000100u, 0x200},  // across the wrap
        {0xFFFFFFFFu, 0u, 1},
        {500, 400, -100},                   // a reading before the start
    };
    for (const Case& c : cases) EXPECT_EQ(ElapsedMs(c.startMs, c.nowMs), c.elapsedMs);
}

TEST(TickTest, SystemTickFollowsTheMonotonicClock)
{
    SystemTick tick;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint32_t expectedMs = static_cast<uint32_t>(now.tv_sec * 1000ull + now.tv_nsec / 1000000);
    int32_t driftMs = ElapsedMs(expectedMs, tick.NowMs());
    EXPECT_GE(driftMs, 0);
    EXPECT_LT(driftMs, 60000);
}

TEST(GeneratorTest, GivesTheClassicSequenceFromStateOne)
{
    ClassicRandom generator;
    for (int expected : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358})
        EXPECT_EQ(generator.Next(), expected);
}

TEST(ErrorTextTest, GivesTheSystemsWords)
{
    EXPECT_EQ(ErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(ErrorText(EROFS), "Read-only file system");
}

}  // namespace
}  // namespace velmora
