// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/storage/run_conditions.h"

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>

#include "engine/platform/descriptor.h"
#include "engine/storage/device_counters.h"
#include "engine/storage/storage_stack_sysfs.h"

namespace velmora {

namespace {

using stack::SysReader;

// A few extents tell: the first written one ends the question.
constexpr unsigned kExtentsAtOnce = 32;
// A work file of a run is a few thousand extents at most; past that, it is not telling.
constexpr unsigned kMaxQueries = 1024;

void readFill(const std::string& directory, RunConditions& conditions)
{
    struct statvfs info {};
    if (statvfs(directory.c_str(), &info) != 0 || info.f_blocks == 0) return;
    const uint64_t unit = info.f_frsize ? info.f_frsize : info.f_bsize;
    // Blocks reserved for root are in f_bfree but not in f_bavail, so they count as neither used
    // nor available: of 1000 blocks with 300 free and 250 available, 700 are used and 50 are left
    // out.
    conditions.usedBytes = (uint64_t{info.f_blocks} - info.f_bfree) * unit;
    conditions.availableBytes = uint64_t{info.f_bavail} * unit;
}

void readDiscardOptions(const std::string& options, RunConditions& conditions)
{
    size_t start = 0;
    while (start <= options.size()) {
        size_t end = options.find(',', start);
        if (end == std::string::npos) end = options.size();
        const std::string option = options.substr(start, end - start);
        const bool discard =
            option == "discard" || option.starts_with("discard=") || option == "nodiscard";
        bool seen = false;
        // The list joins mount and super options, so the same one can come twice;
        // rw,discard,ssd,discard gives a single discard, while discard=async would be kept beside
        // it.
        for (const std::string& known : conditions.discardOptions) seen = seen || known == option;
        if (discard && !seen) conditions.discardOptions.push_back(option);
        start = end + 1;
    }
}

void readDevices(const SysReader& reader, const StorageStack& stack, RunConditions& conditions)
{
    for (const std::string& name : bottomDevices(stack)) {
        if (name.find('/') != std::string::npos || name == "." || name == "..") continue;
        const std::string queue = reader.sysPath("class/block/" + name + "/queue/");
        DeviceConditions device;
        device.device = name;
        device.writeCache = SysReader::readAttribute(queue + "write_cache");
        device.discardGranularityBytes = SysReader::readNumber(queue + "discard_granularity");
        conditions.devices.push_back(device);
    }
}

// systemd keeps a persistent timer's last run as its stamp file's time.
void readFstrim(const SystemRoot& root, RunConditions& conditions)
{
    const std::string base = root.path;
    for (const char* unit :
         {"/usr/lib/systemd/system/fstrim.timer", "/lib/systemd/system/fstrim.timer",
          "/etc/systemd/system/fstrim.timer"}) {
        conditions.fstrimTimerKnown = conditions.fstrimTimerKnown || SysReader::exists(base + unit);
    }
    struct stat status {};
    // A stamp shows that the timer has run, so it counts as known even when none of the three unit
    // files is there. A time of 0 or below is taken as no run.
    if (stat((base + "/var/lib/systemd/timers/stamp-fstrim.timer").c_str(), &status) == 0 &&
        status.st_mtime > 0) {
        conditions.fstrimTimerKnown = true;
        conditions.fstrimLastRunSeconds = status.st_mtime;
    }
}

}  // namespace

std::optional<double> RunConditions::fillPercent() const
{
    // Both sizes are needed, and a sum of 0 would divide by zero. With 700 blocks used and 250
    // available the result is 700 / 950, about 73.7 %, not the 70 % of the whole size.
    if (!usedBytes || !availableBytes || *usedBytes + *availableBytes == 0) return std::nullopt;
    return static_cast<double>(*usedBytes) * 100.0 /
           static_cast<double>(*usedBytes + *availableBytes);
}

FillBand RunConditions::fillBand() const
{
    const std::optional<double> percent = fillPercent();
    return percent ? fillBandOf(*percent) : FillBand::Unknown;
}

std::string RunConditions::writeCache() const
{
    std::string text;
    for (const DeviceConditions& device : devices) {
        if (device.writeCache.empty()) return {};
        // The added plus signs make the search match whole entries only; two write back devices
        // give one write back, and a write through after them gives write back+write through.
        if (("+" + text + "+").find("+" + device.writeCache + "+") != std::string::npos) continue;
        text += (text.empty() ? "" : "+") + device.writeCache;
    }
    return text;
}

RunConditions readRunConditions(const std::string& directory, const StorageStack& stack,
                                const SystemRoot& root)
{
    const SysReader reader(root);
    RunConditions conditions;
    // statvfs gets directory as it is, without the prefix of root. workFileBlocks stays Unknown in
    // this function; workFileBlocksOf answers that for a given file.
    readFill(directory, conditions);
    readDiscardOptions(stack.mountOptions, conditions);
    readDevices(reader, stack, conditions);
    readFstrim(root, conditions);
    return conditions;
}

WorkFileBlocks workFileBlocksOf(const std::string& path)
{
    // A symbolic link fails to open and gives Unknown; O_NONBLOCK keeps a FIFO from holding up the
    // open.
    const Descriptor fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) return WorkFileBlocks::Unknown;
    alignas(fiemap) unsigned char buffer[sizeof(fiemap) + kExtentsAtOnce * sizeof(fiemap_extent)];
    fiemap* map = reinterpret_cast<fiemap*>(buffer);
    uint64_t start = 0;
    for (unsigned query = 0; query < kMaxQueries; ++query) {
        // The kernel answers in the same buffer, so each query starts from zeros. fm_flags stays 0
        // as well: without FIEMAP_FLAG_SYNC no flush is asked for first, and delayed extents can
        // still show as delayed.
        std::fill(std::begin(buffer), std::end(buffer), 0);
        map->fm_start = start;
        map->fm_length = FIEMAP_MAX_OFFSET - start;
        map->fm_extent_count = kExtentsAtOnce;
        if (ioctl(fd.fd(), FS_IOC_FIEMAP, map) != 0) return WorkFileBlocks::Unknown;
        const unsigned count = map->fm_mapped_extents;
        // Nothing is mapped from start on: the file is empty or a hole, or earlier batches held
        // unwritten or delayed extents only, as a written one would have returned at once.
        if (count == 0) return WorkFileBlocks::Fresh;
        for (unsigned i = 0; i < count; ++i) {
            const fiemap_extent& extent = map->fm_extents[i];
            // Delayed allocation is data in memory on its way to new blocks.
            if (!(extent.fe_flags & (FIEMAP_EXTENT_UNWRITTEN | FIEMAP_EXTENT_DELALLOC)))
                return WorkFileBlocks::Written;
            if (extent.fe_flags & FIEMAP_EXTENT_LAST) return WorkFileBlocks::Fresh;
        }
        const fiemap_extent& last = map->fm_extents[count - 1];
        start = last.fe_logical + last.fe_length;
    }
    // Reached after 1024 queries, up to 32768 extents, with neither a written nor a last one among
    // them.
    return WorkFileBlocks::Unknown;
}

FillBand fillBandOf(double percent)
{
    // Both edges belong to Middle: 25 and 75 give it, 24.9 and 75.1 do not.
    if (percent < 25) return FillBand::UnderQuarter;
    if (percent <= 75) return FillBand::Middle;
    return FillBand::OverThreeQuarters;
}

const char* fillBandText(FillBand band)
{
    switch (band) {
    case FillBand::UnderQuarter: return "under 25 %";
    case FillBand::Middle: return "25-75 %";
    case FillBand::OverThreeQuarters: return "over 75 %";
    case FillBand::Unknown: break;
    }
    // Unknown and a value outside the enum both end here; with no default case, compilers can warn
    // when a new band has no text.
    return "unknown";
}

const char* fillBandToken(FillBand band)
{
    switch (band) {
    case FillBand::UnderQuarter: return "under25";
    case FillBand::Middle: return "25to75";
    case FillBand::OverThreeQuarters: return "over75";
    case FillBand::Unknown: break;
    }
    return "unknown";
}

const char* workFileBlocksToken(WorkFileBlocks blocks)
{
    switch (blocks) {
    case WorkFileBlocks::Fresh: return "fresh";
    case WorkFileBlocks::Written: return "written";
    case WorkFileBlocks::Unknown: break;
    }
    return "unknown";
}

}  // namespace velmora
