// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/sustained/write_setup.h"

#include <algorithm>

#include "engine/run/run_messages.h"

namespace velmora {

namespace {

// Settles what a run needs before its first transfer: an amount in whole MiB that fits the drive,
// then an engine and one page buffer shared by the transfers in flight. Both functions record the
// reason in the run themselves, so a caller only has to stop on nullopt or false.
constexpr uint64_t kMiB = uint64_t{1} << 20;

}  // namespace

std::optional<uint64_t> chooseWriteTarget(const RunScope& scope, FileOps& files,
                                          const WriteAmount& amount, const std::string& test,
                                          const std::string& purpose)
{
    uint64_t bytes = 0;
    if (amount.bytes) {
        bytes = *amount.bytes;
    } else if (const std::optional<uint64_t> usable =
                   usableFreeBytes(files, scope.workspace().workDirectoryPath())) {
        const uint32_t percent = std::min<uint32_t>(amount.percentFree, 100);
        // Dividing first keeps the product from overflowing but drops a remainder, so 100 percent
        // takes the figure whole. The cap applies to a share only, not to an amount asked for.
        bytes = std::min(percent == 100 ? *usable : *usable / 100 * percent, amount.mostBytes);
    }
    bytes = bytes / kMiB * kMiB;
    // Room for at least 1 MiB is asked for, even when the amount rounded down to zero.
    std::optional<std::string> shortage =
        scope.spaceShortage(std::max(bytes, kMiB), "the " + mbText(bytes) + " " + purpose);
    if (!shortage && bytes == 0)
        shortage = "Not enough free space in " + scope.driveRoot() + " for a " + purpose;
    if (!shortage) return bytes;
    scope.end().failures.push_back(spaceRefusal(test, scope.driveRoot(), *shortage));
    return std::nullopt;
}

bool makeEngineAndBuffers(const RunScope& scope, FileOps& files, DepthEngineFactory* factory,
                          DepthEngineChoice choice, uint32_t queueDepth,
                          std::unique_ptr<DepthEngine>* engine, PageBuffer* buffer)
{
    Errno error;
    *engine = factory ? factory->make(&error) : makeDepthEngine(choice, &error);
    if (!*engine) {
        scope.fail("", error, "Cannot start the queue-depth engine");
        return false;
    }
    // A depth of 0 counts as 1; a depth of 8 takes 8 MiB.
    const uint64_t bytes = uint64_t{std::max<uint32_t>(queueDepth, 1)} * kMiB;
    *buffer = files.allocatePages(bytes);
    if (!buffer->empty()) return true;
    scope.fail("", buffer->error(), "Cannot allocate the " + mbText(bytes) + " transfer buffers");
    return false;
}

}  // namespace velmora
