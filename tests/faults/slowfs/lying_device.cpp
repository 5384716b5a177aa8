// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "lying_device.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace velmora::slowfs {

namespace {

// Plays a storage device on one ordinary file and, as m_lies says, loses writes, wraps them onto
// other places, holds them in memory or flips bits on reading. A file's block gets its device
// block from Allocate when first written, and Physical turns that into a place in the device file
// on each access, so m_files holds no trace of the lies. Open comes first: it also loads the block
// map that Close saves.
constexpr uint64_t kBlockBytes = 4096;
constexpr uint64_t kSectorBytes = 512;

}  // namespace

LyingDevice::~LyingDevice()
{
    Close();
}

std::string LyingDevice::Open()
{
    m_fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) return "cannot open " + m_path + ": " + strerror(errno);
    if (!LoadMap()) return "cannot read " + m_path + ".map";
    return "";
}

void LyingDevice::Close()
{
    // Makes a second call do nothing, so the destructor can follow an explicit Close.
    if (m_fd < 0) return;
    SaveMap();
    close(m_fd);
    m_fd = -1;
}

// Limbo is tested before wrapping, so a block past limboBytes is lost even when wrapBytes is set
// too. With wrapBytes 1048576, block 300 starts at byte 1228800, which wraps to 180224, so it
// shares its place with block 44.
uint64_t LyingDevice::Physical(uint64_t deviceBlock) const
{
    const uint64_t byte = deviceBlock * kBlockBytes;
    if (m_lies.limboBytes && byte >= m_lies.limboBytes) return kNone;
    if (m_lies.wrapBytes) return (byte % m_lies.wrapBytes) / kBlockBytes;
    return deviceBlock;
}

// The tail file (the last to take space at the high-water mark) goes on
// contiguously; any other takes its block at the mark and becomes the tail.
uint64_t LyingDevice::Allocate(uint64_t file, uint64_t block)
{
    // With the mark at 10, a new tail file's block 3 sets the base to 7 and lands on 10; its block
    // 4 follows on 11. Its block 2 would land on 9, below the floor, where other files' blocks may
    // lie, so it starts again at the mark.
    if (file != m_tailFile || m_tailBase + block < m_tailFloor) {
        m_tailFile = file;
        m_tailFloor = m_highWater;
        m_tailBase = m_highWater >= block ? m_highWater - block : 0;
        if (m_tailBase + block < m_tailFloor) m_tailBase = m_tailFloor - block;
    }
    const uint64_t device = m_tailBase + block;
    // A tail file may fill a gap below the mark, which must not pull the mark back.
    m_highWater = std::max(m_highWater, device + 1);
    ++m_heldBlocks;
    return device;
}

int LyingDevice::Write(uint64_t file, const char* data, size_t size, uint64_t offset,
                       uint64_t availableBytes)
{
    std::vector<uint64_t>& blocks = m_files[file];
    const uint64_t end = offset + size;
    // Counted before a block is taken, so a request that does not fit is refused whole. Blocks
    // already held cost nothing: 8192 bytes at offset 2048 touch blocks 0 to 2 and need 12288
    // bytes only if none of them is held.
    uint64_t fresh = 0;
    for (uint64_t b = offset / kBlockBytes; b * kBlockBytes < end; ++b)
        fresh += b >= blocks.size() || blocks[b] == kNone;
    if (fresh * kBlockBytes > availableBytes) return -ENOSPC;
    for (uint64_t at = offset; at < end;) {
        const uint64_t b = at / kBlockBytes;
        const size_t within = at % kBlockBytes;
        const size_t piece = std::min<uint64_t>(kBlockBytes - within, end - at);
        if (b >= blocks.size()) blocks.resize(b + 1, kNone);
        if (blocks[b] == kNone) blocks[b] = Allocate(file, b);
        WriteBlock(blocks[b], within, data + (at - offset), piece);
        at += piece;
    }
    // The full size, also where WriteBlock dropped the data.
    return static_cast<int>(size);
}

int LyingDevice::Read(uint64_t file, char* data, size_t size, uint64_t offset, uint64_t fileSize)
{
    if (offset >= fileSize) return 0;
    size = std::min<uint64_t>(size, fileSize - offset);
    const auto found = m_files.find(file);
    for (uint64_t at = offset; at < offset + size;) {
        const uint64_t b = at / kBlockBytes;
        const size_t within = at % kBlockBytes;
        const size_t piece = std::min<uint64_t>(kBlockBytes - within, offset + size - at);
        char* into = data + (at - offset);
        const bool mapped =
            found != m_files.end() && b < found->second.size() && found->second[b] != kNone;
        if (mapped) {
            ReadBlock(found->second[b], within, into, piece);
        } else {
            // A hole reads as zeros and, unlike a held block, never passes through Flip.
            std::memset(into, 0, piece);
        }
        at += piece;
    }
    return static_cast<int>(size);
}

void LyingDevice::WriteBlock(uint64_t deviceBlock, size_t at, const char* data, size_t size)
{
    const uint64_t physical = Physical(deviceBlock);
    // Lost without a word; the block still counts as held by its file.
    if (physical == kNone) return;
    if (m_lies.cacheBytes) {
        Cache(physical, at, data, size);
        return;
    }
    (void)!pwrite(m_fd, data, size, static_cast<off_t>(physical * kBlockBytes + at));
}

void LyingDevice::ReadBlock(uint64_t deviceBlock, size_t at, char* data, size_t size) const
{
    const uint64_t physical = Physical(deviceBlock);
    // Zeros stay where the block is in limbo or pread stops short at the end of the device file.
    std::memset(data, 0, size);
    if (physical == kNone) return;
    const auto cached = m_cache.find(physical);
    if (cached != m_cache.end()) {
        std::memcpy(data, cached->second.data.data() + at, size);
    } else {
        (void)!pread(m_fd, data, size, static_cast<off_t>(physical * kBlockBytes + at));
    }
    // Only the caller's copy is changed, so the stored bytes stay right and each read shows the
    // same flip.
    if (m_lies.flipEvery) Flip(physical, at, data, size);
}

// Sector s of every K (s mod K = K - 1) has one bit flipped: byte (s × 61)
// mod 512, bit s mod 8.
void LyingDevice::Flip(uint64_t physicalBlock, size_t at, char* data, size_t size) const
{
    // Positions count from the start of the device, so the result does not depend on how a read is
    // split. With K = 8, sector 7 has bit 7 of its byte 427 flipped, device byte 4011; a read that
    // leaves out that byte comes back unchanged.
    const uint64_t first = physicalBlock * kBlockBytes + at;
    for (uint64_t sector = first / kSectorBytes; sector * kSectorBytes < first + size; ++sector) {
        if (sector % m_lies.flipEvery != m_lies.flipEvery - 1) continue;
        const uint64_t byte = sector * kSectorBytes + (sector * 61) % kSectorBytes;
        if (byte >= first && byte < first + size)
            data[byte - first] = static_cast<char>(data[byte - first] ^ (1 << (sector % 8)));
    }
}

// Into the cache as its newest block; the oldest go to the device file once
// it holds more than its size.
void LyingDevice::Cache(uint64_t physicalBlock, size_t at, const char* data, size_t size)
{
    auto found = m_cache.find(physicalBlock);
    if (found == m_cache.end()) {
        // The whole block is read first, since the write may cover only part of it and eviction
        // writes all of it back.
        Cached block{std::vector<char>(kBlockBytes, 0), {}};
        (void)!pread(m_fd, block.data.data(), kBlockBytes,
                     static_cast<off_t>(physicalBlock * kBlockBytes));
        found = m_cache.emplace(physicalBlock, std::move(block)).first;
    } else {
        // A rewritten block moves to the newest end; reading one does not renew it.
        m_cacheAge.erase(found->second.age);
    }
    std::memcpy(found->second.data.data() + at, data, size);
    found->second.age = m_cacheAge.insert(m_cacheAge.end(), physicalBlock);
    while (m_cache.size() * kBlockBytes > m_lies.cacheBytes) {
        const uint64_t oldest = m_cacheAge.front();
        m_cacheAge.pop_front();
        // Refers into m_cache, so the block must be written out before it is erased.
        const Cached& out = m_cache.at(oldest);
        (void)!pwrite(m_fd, out.data.data(), kBlockBytes, static_cast<off_t>(oldest * kBlockBytes));
        m_cache.erase(oldest);
    }
}

void LyingDevice::Truncate(uint64_t file, uint64_t newSize)
{
    const auto found = m_files.find(file);
    if (found == m_files.end()) return;
    std::vector<uint64_t>& blocks = found->second;
    // Rounded up, so a partly used last block stays: 5000 bytes keep two blocks.
    const uint64_t keep = (newSize + kBlockBytes - 1) / kBlockBytes;
    for (uint64_t b = keep; b < blocks.size(); ++b) {
        if (blocks[b] == kNone) continue;
        --m_heldBlocks;
        // A wrapped block may still be another place's; the rest give their room back.
        const uint64_t physical = Physical(blocks[b]);
        if (physical != kNone && !m_lies.wrapBytes) {
            fallocate(m_fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE,
                      static_cast<off_t>(physical * kBlockBytes), kBlockBytes);
            // The cached copy goes too, or its later eviction would write the old data back into
            // the punched hole.
            if (const auto cached = m_cache.find(physical); cached != m_cache.end()) {
                m_cacheAge.erase(cached->second.age);
                m_cache.erase(cached);
            }
        }
    }
    if (keep < blocks.size()) blocks.resize(keep);
    if (blocks.empty()) m_files.erase(found);
}

int LyingDevice::Sync()
{
    // Claims success with nothing written: cached blocks reach the device file only when newer
    // ones push them out.
    if (m_lies.cacheBytes) return 0;
    return fdatasync(m_fd) == 0 ? 0 : -errno;
}

// Counts held blocks, not the file's length: holes are left out, blocks in limbo are included.
uint64_t LyingDevice::FileBytes(uint64_t file) const
{
    const auto found = m_files.find(file);
    if (found == m_files.end()) return 0;
    return static_cast<uint64_t>(std::count_if(found->second.begin(), found->second.end(),
                                               [](uint64_t block) { return block != kNone; })) *
           kBlockBytes;
}

int64_t LyingDevice::HeldBeyondDeviceBytes() const
{
    // st_blocks counts units of 512 bytes. The result is signed because wrapped blocks keep their
    // room after a truncate, which can take it below zero.
    struct stat st {};
    const int64_t onBase = fstat(m_fd, &st) == 0 ? int64_t{st.st_blocks} * 512 : 0;
    return static_cast<int64_t>(m_heldBlocks * kBlockBytes) - onBase;
}

// "high-water N", then per run of a file's blocks "FILE FIRST DEVICE COUNT".
bool LyingDevice::LoadMap()
{
    std::ifstream map(m_path + ".map");
    if (!map) return true;  // a fresh device
    std::string word;
    if (!(map >> word >> m_highWater) || word != "high-water") return false;
    uint64_t file = 0, first = 0, device = 0, count = 0;
    while (map >> file >> first >> device >> count) {
        std::vector<uint64_t>& blocks = m_files[file];
        // The run "7 2 40 3" puts file 7's blocks 2 to 4 on device blocks 40 to 42; blocks 0 and 1
        // stay holes unless another run fills them.
        if (blocks.size() < first + count) blocks.resize(first + count, kNone);
        for (uint64_t i = 0; i < count; ++i) blocks[first + i] = device + i;
        m_heldBlocks += count;
    }
    // A word that is not a number stops the loop before the end, and the map is refused.
    return map.eof();
}

void LyingDevice::SaveMap() const
{
    std::ofstream map(m_path + ".map", std::ios::trunc);
    map << "high-water " << m_highWater << "\n";
    for (const auto& [file, blocks] : m_files) {
        for (uint64_t b = 0; b < blocks.size();) {
            if (blocks[b] == kNone) {
                ++b;
                continue;
            }
            // Blocks on 40, 41, 42 and 90 become two runs, one of three and one of one.
            uint64_t count = 1;
            while (b + count < blocks.size() && blocks[b + count] == blocks[b] + count) ++count;
            map << file << ' ' << b << ' ' << blocks[b] << ' ' << count << '\n';
            b += count;
        }
    }
}

}  // namespace velmora::slowfs
