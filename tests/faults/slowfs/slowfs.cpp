// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// slowfs: a FUSE file system for the fault suite that shows a base directory
// as it is and makes chosen requests wait, so a test can act while a request
// is still in progress, makes reads or writes fail once enough of them
// have passed, as a failing disk does, paces them as a drive whose speed
// changes over time does, and lies about the data it keeps as fake drives do
// (the command line: slowfs_options.h; the lies: lying_device.h).
//
// It runs in the foreground, one request at a time, until the mount point is
// unmounted. Every delayed request is told on stderr as it begins and ends
// ("slowfs: start unlink /PATH", "slowfs: end unlink /PATH"), and every
// failed one once it has waited ("slowfs: fail read /PATH: Input/output
// error"; "(open file)" for the path of a request that comes by handle).
// Locks are left to the kernel (local flock), and ioctl is not offered (ENOTTY).

#define FUSE_USE_VERSION 31

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "lying_device.h"
#include "slowfs_options.h"

namespace {

velmora::slowfs::Options g_options;
int g_baseFd = -1;
// With --lie: where the files' data is kept, and the base inode of each open file.
std::unique_ptr<velmora::slowfs::LyingDevice> g_device;
std::map<int, uint64_t> g_inodes;

// The base directory's entry for a path of the mount ("/" is the base itself).
const char* Relative(const char* path)
{
    return path[1] == '\0' ? "." : path + 1;
}

int Result(int returned)
{
    return returned < 0 ? -errno : returned;
}

// Waits the operation's delay when it is a slow one, telling its start and end.
class Delay {
public:
    Delay(const char* operation, const char* path)
        : m_operation(operation),
          m_path(path ? path : "(open file)"),
          m_delayMs(g_options.DelayOf(operation))
    {
        if (m_delayMs == 0) return;
        std::fprintf(stderr, "slowfs: start %s %s\n", m_operation, m_path);
        std::this_thread::sleep_for(std::chrono::milliseconds(m_delayMs));
    }
    ~Delay()
    {
        if (m_delayMs != 0) std::fprintf(stderr, "slowfs: end %s %s\n", m_operation, m_path);
    }
    Delay(const Delay&) = delete;
    Delay& operator=(const Delay&) = delete;

private:
    const char* m_operation;
    const char* m_path;
    int m_delayMs;
};

// The bytes of each kind of request carried out so far, for --fail.
std::map<std::string, uint64_t> g_passedBytes;

// The request's -errno once its kind has passed its --fail byte count (after
// waiting --fail-delay-ms and telling it), else 0.
int InjectedFailure(const char* operation, const char* path)
{
    const auto failure = g_options.fail.find(operation);
    if (failure == g_options.fail.end()) return 0;
    if (g_passedBytes[operation] < failure->second.afterBytes) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(g_options.failDelayMs));
    std::fprintf(stderr, "slowfs: fail %s %s: %s\n", operation, path ? path : "(open file)",
                 strerror(failure->second.error));
    return -failure->second.error;
}

// Each paced kind's clock: when its first paced request came, and when the
// pace lets the one now carried out end.
struct PaceClock {
    bool started = false;
    std::chrono::steady_clock::time_point first;
    std::chrono::steady_clock::time_point due;
};
std::map<std::string, PaceClock> g_paceClocks;

// Once its kind has passed its --pace byte count, a request of `bytes` ends
// when the pace has let them through at its rate of that moment; FUSE's own
// time for the request is inside that, not added to it.
void Paced(const char* operation, uint64_t before, uint64_t bytes)
{
    const auto pace = g_options.pace.find(operation);
    if (pace == g_options.pace.end() || bytes == 0 || before < pace->second.afterBytes) return;
    using Clock = std::chrono::steady_clock;
    PaceClock& clock = g_paceClocks[operation];
    const Clock::time_point now = Clock::now();
    if (!clock.started) clock = {true, now, now};
    clock.due = std::max(clock.due, now);
    const double elapsed = std::chrono::duration<double>(clock.due - clock.first).count();
    const std::chrono::duration<double> takes(static_cast<double>(bytes) /
                                              pace->second.rateAt(elapsed));
    clock.due += std::chrono::duration_cast<Clock::duration>(takes);
    std::this_thread::sleep_until(clock.due);
}

// A read's or write's result, its bytes counted towards --fail and paced.
int Passed(const char* operation, ssize_t returned)
{
    if (returned < 0) return -errno;
    uint64_t& passed = g_passedBytes[operation];
    Paced(operation, passed, static_cast<uint64_t>(returned));
    passed += static_cast<uint64_t>(returned);
    return static_cast<int>(returned);
}

// The base's room, less what the lying device holds beyond its file there.
int LyingStatFs(struct statvfs* st)
{
    if (fstatvfs(g_baseFd, st) != 0) return -errno;
    const int64_t held = g_device->HeldBeyondDeviceBytes() / static_cast<int64_t>(st->f_frsize);
    const auto less = [held](fsblkcnt_t blocks) {
        const int64_t left = static_cast<int64_t>(blocks) - held;
        return static_cast<fsblkcnt_t>(std::max<int64_t>(left, 0));
    };
    st->f_bfree = less(st->f_bfree);
    st->f_bavail = less(st->f_bavail);
    return 0;
}

uint64_t InodeOf(int fd)
{
    struct stat st {};
    return fstat(fd, &st) == 0 ? st.st_ino : 0;
}

void* Init(fuse_conn_info*, fuse_config* config)
{
    // An open file that is unlinked goes at once, as on the base; its
    // requests then come by handle.
    config->hard_remove = 1;
    config->nullpath_ok = 1;
    return nullptr;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info* fi)
{
    Delay delay("getattr", path);
    const int result = fi ? Result(fstat(static_cast<int>(fi->fh), st))
                          : Result(fstatat(g_baseFd, Relative(path), st, AT_SYMLINK_NOFOLLOW));
    if (result == 0 && g_device && S_ISREG(st->st_mode))
        st->st_blocks = static_cast<blkcnt_t>(g_device->FileBytes(st->st_ino) / 512);
    return result;
}

int ReadLink(const char* path, char* buffer, size_t size)
{
    const ssize_t length = readlinkat(g_baseFd, Relative(path), buffer, size - 1);
    if (length < 0) return -errno;
    buffer[length] = '\0';
    return 0;
}

int MakeDirectory(const char* path, mode_t mode)
{
    Delay delay("mkdir", path);
    return Result(mkdirat(g_baseFd, Relative(path), mode));
}

int Unlink(const char* path)
{
    Delay delay("unlink", path);
    struct stat st {};
    const bool last = fstatat(g_baseFd, Relative(path), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                      S_ISREG(st.st_mode) && st.st_nlink == 1;
    const int result = Result(unlinkat(g_baseFd, Relative(path), 0));
    if (result == 0 && last && g_device) g_device->Forget(st.st_ino);
    return result;
}

int RemoveDirectory(const char* path)
{
    Delay delay("rmdir", path);
    return Result(unlinkat(g_baseFd, Relative(path), AT_REMOVEDIR));
}

// The kernel's page cache stands for O_DIRECT on the mount; the base file is
// opened buffered, as the daemon's buffers are not aligned.
int OpenWith(const char* path, fuse_file_info* fi, int extraFlags, mode_t mode)
{
    const int flags = (fi->flags & ~O_DIRECT) | extraFlags | O_CLOEXEC;
    const int fd = openat(g_baseFd, Relative(path), flags, mode);
    if (fd < 0) return -errno;
    fi->fh = static_cast<uint64_t>(fd);
    if (g_device) g_inodes[fd] = InodeOf(fd);
    return 0;
}

int Open(const char* path, fuse_file_info* fi)
{
    Delay delay("open", path);
    return OpenWith(path, fi, 0, 0);
}

int Create(const char* path, mode_t mode, fuse_file_info* fi)
{
    Delay delay("create", path);
    return OpenWith(path, fi, O_CREAT, mode);
}

int Read(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info* fi)
{
    Delay delay("read", path);
    if (const int error = InjectedFailure("read", path)) return error;
    const int fd = static_cast<int>(fi->fh);
    if (!g_device) return Passed("read", pread(fd, buffer, size, offset));
    struct stat st {};
    if (fstat(fd, &st) != 0) return -errno;
    const uint64_t before = g_passedBytes["read"];
    const int read = g_device->Read(g_inodes[fd], buffer, size, static_cast<uint64_t>(offset),
                                    static_cast<uint64_t>(st.st_size));
    if (read <= 0) return read;
    g_passedBytes["read"] += static_cast<uint64_t>(read);
    Paced("read", before, static_cast<uint64_t>(read));
    return read;
}

// A write of the lying device's: the data to the device, the length to the base file.
int LyingWrite(const char* buffer, size_t size, off_t offset, int fd)
{
    struct statvfs room {};
    if (const int error = LyingStatFs(&room)) return error;
    const int written = g_device->Write(g_inodes[fd], buffer, size, static_cast<uint64_t>(offset),
                                        uint64_t{room.f_bavail} * room.f_frsize);
    if (written <= 0) return written;
    struct stat st {};
    const off_t end = offset + written;
    if (fstat(fd, &st) != 0 || (st.st_size < end && ftruncate(fd, end) != 0)) return -errno;
    g_passedBytes["write"] += static_cast<uint64_t>(written);
    return written;
}

int Write(const char* path, const char* buffer, size_t size, off_t offset, fuse_file_info* fi)
{
    Delay delay("write", path);
    if (const int error = InjectedFailure("write", path)) return error;
    if (!g_device) return Passed("write", pwrite(static_cast<int>(fi->fh), buffer, size, offset));
    const uint64_t before = g_passedBytes["write"];
    const int written = LyingWrite(buffer, size, offset, static_cast<int>(fi->fh));
    if (written > 0) Paced("write", before, static_cast<uint64_t>(written));
    return written;
}

int Fsync(const char* path, int dataOnly, fuse_file_info* fi)
{
    Delay delay("fsync", path);
    const int fd = static_cast<int>(fi->fh);
    const int result = Result(dataOnly ? fdatasync(fd) : fsync(fd));
    return result == 0 && g_device ? g_device->Sync() : result;
}

int Truncate(const char* path, off_t size, fuse_file_info* fi)
{
    Delay delay("truncate", path);
    const int fd = fi ? static_cast<int>(fi->fh)
                      : openat(g_baseFd, Relative(path), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -errno;
    const int result = Result(ftruncate(fd, size));
    if (result == 0 && g_device) g_device->Truncate(InodeOf(fd), static_cast<uint64_t>(size));
    if (!fi) close(fd);
    return result;
}

int Fallocate(const char* path, int mode, off_t offset, off_t length, fuse_file_info* fi)
{
    Delay delay("fallocate", path);
    if (g_device) return -EOPNOTSUPP;  // the device gives its room out as the data comes
    return Result(fallocate(static_cast<int>(fi->fh), mode, offset, length));
}

int StatFs(const char* path, struct statvfs* st)
{
    Delay delay("statfs", path);
    if (g_device) return LyingStatFs(st);
    return Result(fstatvfs(g_baseFd, st));
}

int Release(const char* path, fuse_file_info* fi)
{
    Delay delay("release", path);
    g_inodes.erase(static_cast<int>(fi->fh));
    return Result(close(static_cast<int>(fi->fh)));
}

int OpenDirectory(const char* path, fuse_file_info* fi)
{
    Delay delay("opendir", path);
    const int fd = openat(g_baseFd, Relative(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd < 0 ? nullptr : fdopendir(fd);
    if (!dir) {
        const int error = errno;
        if (fd >= 0) close(fd);
        return -error;
    }
    fi->fh = reinterpret_cast<uint64_t>(dir);
    return 0;
}

// The whole directory in one go, from its start.
int ReadDirectory(const char* path, void* out, fuse_fill_dir_t fill, off_t, fuse_file_info* fi,
                  fuse_readdir_flags)
{
    Delay delay("readdir", path);
    DIR* dir = reinterpret_cast<DIR*>(fi->fh);
    rewinddir(dir);
    while (const dirent* entry = readdir(dir)) {
        if (fill(out, entry->d_name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0))) break;
    }
    return 0;
}

int ReleaseDirectory(const char*, fuse_file_info* fi)
{
    return Result(closedir(reinterpret_cast<DIR*>(fi->fh)));
}

// At unmount the lying device keeps its map; its cache is lost.
void Destroy(void*)
{
    if (g_device) g_device->Close();
}

fuse_operations Operations()
{
    fuse_operations ops{};
    ops.init = Init;
    ops.destroy = Destroy;
    ops.getattr = GetAttr;
    ops.readlink = ReadLink;
    ops.mkdir = MakeDirectory;
    ops.unlink = Unlink;
    ops.rmdir = RemoveDirectory;
    ops.open = Open;
    ops.create = Create;
    ops.read = Read;
    ops.write = Write;
    ops.fsync = Fsync;
    ops.truncate = Truncate;
    ops.fallocate = Fallocate;
    ops.statfs = StatFs;
    ops.release = Release;
    ops.opendir = OpenDirectory;
    ops.readdir = ReadDirectory;
    ops.releasedir = ReleaseDirectory;
    return ops;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string problem = velmora::slowfs::ParseOptions({argv + 1, argv + argc}, &g_options);
    if (!problem.empty()) {
        std::fprintf(stderr, "slowfs: %s\n%s", problem.c_str(), velmora::slowfs::kUsage);
        return 2;
    }
    g_baseFd = open(g_options.base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (g_baseFd < 0) {
        std::fprintf(stderr, "slowfs: cannot open %s: %s\n", g_options.base.c_str(),
                     strerror(errno));
        return 1;
    }
    if (g_options.lies.Any()) {
        g_device = std::make_unique<velmora::slowfs::LyingDevice>(g_options.lies, g_options.device);
        if (const std::string problem = g_device->Open(); !problem.empty()) {
            std::fprintf(stderr, "slowfs: %s\n", problem.c_str());
            return 1;
        }
    }
    // Modes come as the caller's umask left them.
    umask(0);
    std::string mountPoint = g_options.mountPoint;
    char fuseOptions[] = "default_permissions,fsname=slowfs,subtype=slowfs";
    char foreground[] = "-f", oneThread[] = "-s", optionFlag[] = "-o";
    std::vector<char*> fuseArgs{argv[0],   mountPoint.data(), foreground,
                                oneThread, optionFlag,        fuseOptions};
    const fuse_operations ops = Operations();
    return fuse_main(static_cast<int>(fuseArgs.size()), fuseArgs.data(), &ops, nullptr);
}
