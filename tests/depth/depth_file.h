// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A work file for the depth engines' tests: made in a scratch directory,
// filled with a known byte, opened for unbuffered reading and writing.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace velmora::test {

class DepthFile {
public:
    explicit DepthFile(uint64_t sizeBytes, unsigned char fill = 0x5A,
                       const std::string& parent = "/tmp")
        : m_scratch(parent), m_sizeBytes(sizeBytes)
    {
        m_path = m_scratch.path() + "/work";
        const int writer = open(m_path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        const std::vector<unsigned char> chunk(1 << 20, fill);
        for (uint64_t done = 0; writer >= 0 && done < sizeBytes; done += chunk.size()) {
            const size_t count =
                static_cast<size_t>(std::min<uint64_t>(chunk.size(), sizeBytes - done));
            if (write(writer, chunk.data(), count) != static_cast<ssize_t>(count)) break;
        }
        if (writer >= 0) {
            fsync(writer);
            close(writer);
        }
        m_fd = open(m_path.c_str(), O_RDWR | O_DIRECT | O_CLOEXEC);
    }
    ~DepthFile()
    {
        if (m_fd >= 0) close(m_fd);
    }
    DepthFile(const DepthFile&) = delete;
    DepthFile& operator=(const DepthFile&) = delete;

    int fd() const { return m_fd; }
    const std::string& path() const { return m_path; }
    uint64_t sizeBytes() const { return m_sizeBytes; }
    // The file's length now.
    uint64_t lengthNow() const
    {
        const off_t end = lseek(m_fd, 0, SEEK_END);
        return end < 0 ? 0 : static_cast<uint64_t>(end);
    }
    // How many bytes of the file no longer hold the fill byte.
    uint64_t changedBytes(unsigned char fill = 0x5A) const
    {
        const int reader = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        std::vector<unsigned char> chunk(1 << 20);
        uint64_t changed = 0;
        ssize_t got = 0;
        while (reader >= 0 && (got = read(reader, chunk.data(), chunk.size())) > 0) {
            for (ssize_t i = 0; i < got; ++i) changed += chunk[static_cast<size_t>(i)] != fill;
        }
        if (reader >= 0) close(reader);
        return changed;
    }

private:
    ScratchDir m_scratch;
    std::string m_path;
    uint64_t m_sizeBytes;
    int m_fd = -1;
};

}  // namespace velmora::test
