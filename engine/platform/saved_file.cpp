// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/platform/saved_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "engine/platform/descriptor.h"
#include "engine/platform/error_text.h"

namespace velmora {

namespace {

constexpr int kNamesTried = 100;

// Why the name cannot be saved over; nullopt for a regular file or no file.
// *mode gets the file's permissions, if there is one.
std::optional<std::string> refusal(const std::string& path, std::optional<mode_t>* mode)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return errorText(errno);
    }
    if (S_ISLNK(info.st_mode)) return "it is a symbolic link, which is not followed";
    if (!S_ISREG(info.st_mode)) return "it is not a regular file";
    *mode = info.st_mode & 07777;
    return std::nullopt;
}

std::string directoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new file beside `path` that nothing else had: ".NAME.velmora-PID-N".
Descriptor createBeside(const std::string& path, std::string* made)
{
    const size_t slash = path.rfind('/');
    const std::string head = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto start = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < kNamesTried; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".velmora-%d-%llx", static_cast<int>(::getpid()),
                      static_cast<unsigned long long>(start) + static_cast<unsigned>(attempt));
        *made = head + "." + name + suffix;
        Descriptor fd(::open(made->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             0666));
        if (fd.valid() || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return Descriptor();
}

int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return errno;
        if (done == 0) return EIO;
        bytes.remove_prefix(static_cast<size_t>(done));
    }
    return 0;
}

// Writes, syncs and closes the new file; the error number of the first step
// that failed, 0 when all went.
int fill(Descriptor fd, std::string_view bytes, std::optional<mode_t> mode)
{
    if (mode && ::fchmod(fd.fd(), *mode) != 0) return errno;
    if (const int error = writeAll(fd.fd(), bytes)) return error;
    if (::fsync(fd.fd()) != 0) return errno;
    // Some file systems (NFS, quotas) tell a failed write only at the close.
    if (::close(fd.release()) != 0) return errno;
    return 0;
}

}  // namespace

std::optional<std::string> saveFile(const std::string& path, std::string_view bytes)
{
    std::optional<mode_t> mode;
    if (std::optional<std::string> refused = refusal(path, &mode)) return refused;
    std::string made;
    Descriptor fd = createBeside(path, &made);
    if (!fd.valid()) return errorText(errno);
    int error = fill(std::move(fd), bytes, mode);
    // What is at the name now may have changed since the first look.
    std::optional<mode_t> modeNow;
    std::optional<std::string> refused = error ? std::nullopt : refusal(path, &modeNow);
    if (!error && !refused && ::rename(made.c_str(), path.c_str()) != 0) error = errno;
    if (error || refused) {
        ::unlink(made.c_str());
        return refused ? *refused : errorText(error);
    }
    // The rename itself on the drive; a failure here loses nothing.
    const Descriptor directory(::open(directoryOf(path).c_str(),
                                      O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid()) (void)::fsync(directory.fd());
    return std::nullopt;
}

}  // namespace velmora
