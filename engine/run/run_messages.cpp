// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/run/run_messages.h"

#include <algorithm>

#include "engine/platform/byte_units.h"
#include "engine/platform/error_text.h"
#include "engine/platform/printable_text.h"

namespace velmora {

namespace {

// A run never fills the drive past this: 64 MiB, or 1% of a larger file system.
constexpr uint64_t kMinKeptFreeBytes = 64 * kMiB;

// The two limits meet at 6,400 MiB: a 1 GiB file system keeps 64 MiB, since 1% would be only about
// 10, while one of 10,000 MiB keeps 100.
uint64_t keptFreeBytes(const SpaceInfo& space)
{
    return std::max(kMinKeptFreeBytes, space.totalBytes / 100);
}

}  // namespace

RunFailure testFailure(const std::string& test, const TestFault& fault)
{
    RunFailure failure;
    failure.test = test;
    failure.path = fault.path;
    // TestFault::happened() also counts a fault that has an operation but no error number; the
    // plain word stands in there, as the system has no text for it.
    failure.reason = fault.error.ok() ? std::string("failed") : errorText(fault.error.code());
    failure.message = test + ": cannot " + fault.operation;
    if (!fault.path.empty()) failure.message += " " + fault.path;
    // Escaping comes last so that it covers the test name, path and reason in one go; failure.path
    // and failure.reason keep their raw text.
    failure.message = withControlsEscaped(failure.message + ": " + failure.reason);
    return failure;
}

RunFailure cacheMark(const std::string& test, const CacheJudgement& cache)
{
    RunFailure failure;
    failure.test = test;
    failure.reason = cache.reason;
    failure.message = test + ": cache " + verdictText(cache.verdict) + " (" + cache.reason + ")";
    if (cache.verdict == CacheVerdict::NotBypassed)
        failure.message += "; the figure may show memory speed";
    failure.message = withControlsEscaped(failure.message);
    // Set for Unverified too, so the flag alone does not tell the two verdicts apart; the message
    // does.
    failure.cacheNotBypassed = true;
    return failure;
}

void noteCache(RunEnd& end, const std::string& test, const CacheJudgement& cache)
{
    // The two checks are independent: one judgement can leave both a mark and a proof.
    if (cache.verdict != CacheVerdict::Bypassed) end.failures.push_back(cacheMark(test, cache));
    if (cache.provenShare)
        end.proofs.push_back(withControlsEscaped(test) + " " + percentText(*cache.provenShare));
}

// Leaves failure.test empty, as no test is to blame.
RunFailure runLevelFailure(const std::string& path, Errno error, const std::string& message)
{
    RunFailure failure;
    failure.path = path;
    failure.reason = error.ok() ? std::string("failed") : errorText(error.code());
    failure.message = withControlsEscaped(message + ": " + failure.reason);
    return failure;
}

RunFailure spaceRefusal(const std::string& test, const std::string& driveRoot,
                        const std::string& message)
{
    RunFailure failure;
    failure.test = test;
    failure.path = driveRoot;
    failure.reason = "not enough free space";
    failure.message = withControlsEscaped(message);
    return failure;
}

// Fills in only what the work file and workspace can tell. The bytes moved and the speed, which
// judgeCache also reads, are left for the caller to set.
TestCacheFacts workFileFacts(const Workspace& workspace, bool direct, bool writes, bool readsBack)
{
    TestCacheFacts facts;
    facts.fellBackToBuffered = !direct;
    const std::string& path = workspace.workFilePath();
    facts.dataJournalled = writes && workspace.files().journalsData(path);
    // A snapshot of the page cache at this moment, so the call belongs after the test's reads.
    if (readsBack) facts.residentShare = residentShare(workspace.files(), path);
    if (writes && !workspace.copyOnWriteError().ok())
        facts.copyOnWriteError = errorText(workspace.copyOnWriteError().code());
    return facts;
}

std::string mbText(uint64_t bytes)
{
    return std::to_string(bytes / kMiB) + " MB";
}

// 1,048,575 bytes give "1023 KB", one byte more gives "1 MB", and anything under 1,024 bytes "0
// KB".
std::string sizeText(uint64_t bytes)
{
    return bytes < kMiB ? std::to_string(bytes / kKiB) + " KB" : mbText(bytes);
}

std::optional<uint64_t> usableFreeBytes(FileOps& files, const std::string& directory)
{
    SpaceInfo space;
    if (!files.freeSpace(directory, &space).ok() || space.totalBytes == 0) return std::nullopt;
    const uint64_t keptBytes = keptFreeBytes(space);
    // Zero means known to be full, unlike nullopt. The comparison keeps the unsigned subtraction
    // from wrapping when less is free than must be kept.
    return space.availableBytes > keptBytes ? space.availableBytes - keptBytes : 0;
}

std::optional<std::string> spaceShortage(FileOps& files, const std::string& directory,
                                         const std::string& driveRoot, uint64_t neededBytes,
                                         const std::string& purpose)
{
    SpaceInfo space;
    if (!files.freeSpace(directory, &space).ok() || space.totalBytes == 0) return std::nullopt;
    // Captures space by reference, so the second call below judges the figures read after the
    // sync.
    const auto fits = [&] {
        const uint64_t keptBytes = keptFreeBytes(space);
        // With 50 MiB available and 64 kept, the first half stops a subtraction that would wrap to
        // a huge number and seem to fit.
        return space.availableBytes >= keptBytes && space.availableBytes - keptBytes >= neededBytes;
    };
    if (fits()) return std::nullopt;
    // The room of files removed just before (an earlier run's) may show as
    // used until the file system has written out what it owes: xfs and btrfs
    // give it back a second or more later, or at once on a sync.
    if (files.syncFileSystem(directory).ok() && files.freeSpace(directory, &space).ok() && fits())
        return std::nullopt;
    // Worked out again because space may have been read anew since the first check.
    const uint64_t keptBytes = keptFreeBytes(space);
    return "Not enough free space in " + driveRoot + " for " + purpose + ": " +
           mbText(space.availableBytes) + " free, " + mbText(keptBytes) + " kept free";
}

}  // namespace velmora

namespace velmora {

std::optional<double> residentShare(FileOps& files, const std::string& path)
{
    uint64_t residentPages = 0;
    uint64_t totalPages = 0;
    const Errno error = files.cachedPages(path, &residentPages, &totalPages);
    // An empty file has no pages; returning nothing avoids dividing zero by zero, and judgeCache
    // then skips its resident-share check.
    if (!error.ok() || totalPages == 0) return std::nullopt;
    return static_cast<double>(residentPages) / static_cast<double>(totalPages);
}

}  // namespace velmora
