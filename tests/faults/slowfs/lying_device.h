// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// slowfs's lies about data, as the fake drives sold tell them. A fake drive
// lies about its whole space, not about one file, so the files' data is kept
// in one device file outside the shown tree, in 4 KiB blocks at device
// offsets given out in the order the files first write them: the first file
// written from a fresh mount starts at the device's start, and a file that
// grows while it is the last to grow stays contiguous, so a check's sectors
// lie at the offsets they name. The files in the base tree keep only their
// length. Space once given out is not given out again: a fresh mount for
// every test.
//
// The lies, in device offsets:
//   wrap=SIZE   an offset past SIZE goes to offset mod SIZE: the last write
//               there is what every place that aliases to it reads;
//   limbo=SIZE  writes past SIZE vanish, reads there give zeros;
//   flip=K      reads of sector s (s mod K = K - 1) come back with one bit
//               flipped, the same one every time;
//   cache=MIB   the blocks last written (MIB MiB of them) live in memory
//               only; flushes are ignored, and at unmount they are lost.
// statfs shows the base's room less every byte the files hold, as if the
// device kept them all. The block places are kept in DEVICE.map at unmount
// and read at mount, so the data outlives a remount but for the cache's.

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "slowfs_options.h"

namespace velmora::slowfs {

class LyingDevice {
public:
    LyingDevice(const Lies& lies, std::string path) : m_lies(lies), m_path(std::move(path)) {}
    ~LyingDevice();
    LyingDevice(const LyingDevice&) = delete;
    LyingDevice& operator=(const LyingDevice&) = delete;

    // Opens (or makes) the device file and reads the map; "" or the problem.
    std::string Open();
    // Writes the map; the cache's blocks are not written out.
    void Close();

    // A file's data by its base inode: the bytes written or read, or -errno.
    // availableBytes: the room statfs shows now.
    int Write(uint64_t file, const char* data, size_t size, uint64_t offset,
              uint64_t availableBytes);
    int Read(uint64_t file, char* data, size_t size, uint64_t offset, uint64_t fileSize);
    // The file's blocks from newSize on go.
    void Truncate(uint64_t file, uint64_t newSize);
    void Forget(uint64_t file) { Truncate(file, 0); }
    // Flushes the device file, unless the cache lies about flushes.
    int Sync();

    uint64_t FileBytes(uint64_t file) const;
    // What statfs takes off the base's room: the bytes the files hold less
    // those the device file takes on the base (negative: more room).
    int64_t HeldBeyondDeviceBytes() const;

private:
    static constexpr uint64_t kNone = UINT64_MAX;

    uint64_t Allocate(uint64_t file, uint64_t block);
    // A device block's physical block, or kNone where its writes vanish.
    uint64_t Physical(uint64_t deviceBlock) const;
    void WriteBlock(uint64_t deviceBlock, size_t at, const char* data, size_t size);
    void ReadBlock(uint64_t deviceBlock, size_t at, char* data, size_t size) const;
    void Flip(uint64_t physicalBlock, size_t at, char* data, size_t size) const;
    void Cache(uint64_t physicalBlock, size_t at, const char* data, size_t size);
    bool LoadMap();
    void SaveMap() const;

    const Lies m_lies;
    const std::string m_path;
    int m_fd = -1;
    std::unordered_map<uint64_t, std::vector<uint64_t>> m_files;  // file block -> device block
    uint64_t m_heldBlocks = 0;
    uint64_t m_highWater = 0;  // the next device block never given out
    uint64_t m_tailFile = kNone;
    uint64_t m_tailBase = 0;   // the tail file's block 0, in device blocks
    uint64_t m_tailFloor = 0;  // where the tail file's own space begins

    struct Cached {
        std::vector<char> data;
        std::list<uint64_t>::iterator age;
    };
    std::unordered_map<uint64_t, Cached> m_cache;  // by physical block
    std::list<uint64_t> m_cacheAge;                // oldest first
};

}  // namespace velmora::slowfs
