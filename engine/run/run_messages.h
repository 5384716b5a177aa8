// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The sentences and checks a run (classic or queue-depth) shares: a failed
// test, a cache mark, a failure outside a test, and the free space a work
// file needs beside the room kept free.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/platform_file.h"
#include "engine/run/run_end.h"
#include "engine/run/test_fault.h"
#include "engine/run/workspace.h"
#include "engine/storage/cache_verdict.h"

namespace velmora {

// "Write: cannot write /x/y: No space left on device".
RunFailure testFailure(const std::string& test, const TestFault& fault);
// "Read: cache not bypassed (REASON); the figure may show memory speed".
RunFailure cacheMark(const std::string& test, const CacheJudgement& cache);
// What a test's verdict adds to the run's end: a mark where the cache was not
// bypassed, a proof where the drive's counters showed it did the work.
void noteCache(RunEnd& end, const std::string& test, const CacheJudgement& cache);
// message + ": " + the system's words for error.
RunFailure runLevelFailure(const std::string& path, Errno error, const std::string& message);
// A test refused before it wrote anything, for lack of room.
RunFailure spaceRefusal(const std::string& test, const std::string& driveRoot,
                        const std::string& message);

// What a test on the work file tells of the cache besides what it moved:
// whether the file fell back to buffered I/O (not `direct`), where it
// `writes` whether the data goes through the journal and copy-on-write
// stayed on, where it `readsBack` the share of the file the page cache holds.
TestCacheFacts workFileFacts(const Workspace& workspace, bool direct, bool writes, bool readsBack);

// Whole megabytes (1,048,576 bytes), rounded down: "168 MB".
std::string mbText(uint64_t bytes);
// mbText from one MiB on; below it whole kilobytes (1,024 bytes): "12 KB".
std::string sizeText(uint64_t bytes);

// The sentence that refuses neededBytes more in `directory`, or nullopt when
// they fit beside the kept free space (64 MiB, or 1% of a larger file
// system); room that shows as used only until the file system is synced
// counts as free. A file system that tells no size, or cannot be asked, is
// not refused: a full drive still shows as the error it causes.
// The free space of directory's file system above what a run keeps free;
// none when it cannot be asked.
std::optional<uint64_t> usableFreeBytes(FileOps& files, const std::string& directory);

std::optional<std::string> spaceShortage(FileOps& files, const std::string& directory,
                                         const std::string& driveRoot, uint64_t neededBytes,
                                         const std::string& purpose);

}  // namespace velmora

namespace velmora {

// The share (0..1) of the file's pages the page cache holds now; nothing
// when it cannot be told.
std::optional<double> residentShare(FileOps& files, const std::string& path);

}  // namespace velmora
