// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/storage/own_io.h"

#include <unistd.h>

#include <charconv>
#include <sstream>

#include "engine/storage/storage_stack_sysfs.h"

namespace velmora {

namespace {

constexpr size_t kSmallFileBytes = 4096;
// A scope's io.stat has a line per device it used; a shared cgroup's
// process list may be long, but one of ours is a single line.
constexpr size_t kListMaxBytes = size_t{64} * 1024;

// The value after "key=" or "key: " in text, where the key starts a word.
std::optional<uint64_t> valueOf(const std::string& text, const std::string& key)
{
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        if (at > 0 && text[at - 1] != ' ' && text[at - 1] != '\n') continue;
        size_t digits = at + key.size();
        while (digits < text.size() && text[digits] == ' ') ++digits;
        uint64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [next, error] = std::from_chars(text.data() + digits, end, value);
        if (error != std::errc() || (next != end && *next != ' ' && *next != '\n'))
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

// The v2 cgroup this process is in, as the unified hierarchy names it: the
// path of proc/self/cgroup's "0::" line.
std::optional<std::string> unifiedCgroup(const stack::SysReader& reader)
{
    const std::optional<std::string> text =
        stack::SysReader::readFile(reader.procPath("self/cgroup"), kSmallFileBytes);
    if (!text) return std::nullopt;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("0::/", 0) == 0 && line.find("/..") == std::string::npos)
            return line.substr(3);
    }
    return std::nullopt;
}

// The cgroup's directory, when it holds this process and no other.
std::optional<std::string> cgroupOfOurOwn(const stack::SysReader& reader)
{
    const std::optional<std::string> cgroup = unifiedCgroup(reader);
    if (!cgroup) return std::nullopt;
    for (const char* mount : {"fs/cgroup", "fs/cgroup/unified"}) {
        const std::string directory = reader.sysPath(std::string(mount) + *cgroup);
        const std::optional<std::string> procs =
            stack::SysReader::readFile(directory + "/cgroup.procs", kListMaxBytes);
        if (!procs) continue;
        std::istringstream pids(*procs);
        std::vector<long> members;
        for (long pid = 0; pids >> pid;) members.push_back(pid);
        if (members.size() == 1 && members.front() == static_cast<long>(::getpid()))
            return directory;
        return std::nullopt;
    }
    return std::nullopt;
}

void readCgroupIo(const stack::SysReader& reader, const std::vector<std::string>& devices,
                  OwnIo& own)
{
    if (devices.empty()) return;
    const std::optional<std::string> directory = cgroupOfOurOwn(reader);
    if (!directory) return;
    const std::optional<std::string> stat =
        stack::SysReader::readFile(*directory + "/io.stat", kListMaxBytes);
    if (!stat) return;
    uint64_t readBytes = 0;
    uint64_t writtenBytes = 0;
    for (const std::string& name : devices) {
        if (name.find('/') != std::string::npos || name == "." || name == "..") return;
        const std::string number =
            stack::SysReader::readAttribute(reader.sysPath("class/block/" + name + "/dev"));
        if (number.empty()) return;
        std::istringstream lines(*stat);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(number + " ", 0) != 0) continue;
            readBytes += valueOf(line, "rbytes=").value_or(0);
            writtenBytes += valueOf(line, "wbytes=").value_or(0);
        }
    }
    own.cgroupReadBytes = readBytes;
    own.cgroupWrittenBytes = writtenBytes;
}

}  // namespace

OwnIo readOwnIo(const std::vector<std::string>& devices, const SystemRoot& root)
{
    const stack::SysReader reader(root);
    OwnIo own;
    readCgroupIo(reader, devices, own);
    if (const std::optional<std::string> io =
            stack::SysReader::readFile(reader.procPath("self/io"), kSmallFileBytes))
        own.processReadBytes = valueOf(*io, "read_bytes:");
    return own;
}

}  // namespace velmora
