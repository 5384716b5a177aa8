// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/classic/copy_tests.h"
#include "engine/classic/bench_workspace.h"
#include "engine/platform/paths.h"
#include "engine/platform/tick_source.h"

#include <cerrno>
#include <cstdio>

namespace velmora {

namespace {

void noteFault(TestFault* fault, const char* operation, const std::string& path, Errno error)
{
    if (fault && !fault->happened()) *fault = TestFault{operation, path, error};
}

int32_t atLeastOneMs(int32_t elapsedMs)
{
    return elapsedMs < 1 ? 1 : elapsedMs;
}

// Deletes a file the test made; a failure is noted.
bool deleteCopyFile(Workspace& ws, const std::string& path, TestFault* fault)
{
    const Errno error = ws.deleteFile(path);
    if (error.ok()) return true;
    noteFault(fault, "delete", path, error);
    return false;
}

}  // namespace

std::string copyFileName(const std::string& workDirectory, uint32_t fileNumber)
{
    char name[32];
    std::snprintf(name, sizeof name, "VELMORA.%03u", fileNumber);
    return joinPath(workDirectory, name);
}

uint32_t copyKbPerSec(uint32_t fileNumber, uint32_t fileBytes, int32_t elapsedMs)
{
    const uint32_t bothEndsBytes = 2u * fileBytes;
    const uint64_t totalBytes = uint64_t{fileNumber} * bothEndsBytes;
    const uint64_t divisor = static_cast<uint64_t>(static_cast<int64_t>(atLeastOneMs(elapsedMs)));
    return static_cast<uint32_t>(((totalBytes * 1000u) / divisor) >> 10);
}

uint32_t scaledOperations(uint32_t operationCount, uint32_t seconds, int32_t elapsedMs)
{
    const uint64_t scaled = uint64_t{operationCount} * seconds * 1000u;
    const uint64_t divisor = static_cast<uint64_t>(static_cast<int64_t>(atLeastOneMs(elapsedMs)));
    return static_cast<uint32_t>(scaled / divisor);
}

Errno copyOneFile(BenchWorkspace& ws, const std::string& source, const std::string& destination,
                  void* buffer, uint32_t fileBytes, bool* cacheBypassed, TestFault* fault)
{
    FileOps& files = ws.files();
    FileHandle in = files.open(source, Access::Read, Disposition::OpenExisting, true);
    if (!in.valid()) {
        noteFault(fault, "open", source, in.error());
        return in.error();
    }
    // A new file only: whatever already has the name is not the test's own.
    FileHandle out = files.open(destination, Access::Write, Disposition::CreateNew, true);
    if (!out.valid()) {
        noteFault(fault, "create", destination, out.error());
        return out.error();
    }
    files.setCompressionOff(out);

    uint32_t doneBytes = 0;
    Errno error = files.read(in, buffer, fileBytes, &doneBytes);
    if (!error.ok()) {
        noteFault(fault, "read", source, error);
    } else {
        error = files.write(out, buffer, fileBytes, &doneBytes);
        if (!error.ok()) noteFault(fault, "write", destination, error);
    }
    // On a handle that fell back to buffered transfers a write error shows here.
    const Errno flushed = files.flush(out);
    if (!flushed.ok() && error.ok()) {
        noteFault(fault, "write", destination, flushed);
        error = flushed;
    }

    if (cacheBypassed && (!in.direct() || !out.direct())) *cacheBypassed = false;
    in.close();
    out.close();
    // The destination is this copy's own: a failed copy takes it away again.
    if (!error.ok()) deleteCopyFile(ws, destination, fault);
    return error;
}

CopyResult copyTest(BenchWorkspace& ws, uint32_t fileBytes, uint32_t seconds)
{
    CopyResult result;
    FileOps& files = ws.files();
    const std::string& directory = ws.workDirectoryPath();
    if (directory.empty()) {
        result.fault = TestFault{"find the work directory", "", Errno(ENOENT)};
        return result;
    }

    const PageBuffer buffer = files.allocatePages(fileBytes);
    if (buffer.empty()) {
        result.fault = TestFault{"allocate the copy buffer", "", buffer.error()};
        return result;
    }

    std::string source = copyFileName(directory, 0);
    // A name already taken (by something planted there) is neither emptied nor removed.
    if (files.exists(source)) {
        result.fault = TestFault{"create", source, Errno(EEXIST)};
        return result;
    }
    const Errno written = files.writeWholeFileBuffered(source, buffer.data(), fileBytes);
    if (!written.ok()) {
        result.fault = TestFault{"write", source, written};
        // Remove what we made; a name someone else took in the meantime stays
        // theirs. Nothing more can be done when that fails too.
        if (written.code() != EEXIST) (void)ws.deleteFile(source);
        return result;
    }

    TickSource& tick = ws.tick();
    const int64_t limitMs = int64_t{seconds} * 1000;
    uint32_t fileNumber = 1;
    uint32_t operationCount = 0;
    const uint32_t startMs = tick.nowMs();
    int32_t elapsedMs = velmora::elapsedMs(startMs, tick.nowMs());
    while (elapsedMs < limitMs && !ws.cancelled()) {
        std::string destination = copyFileName(directory, fileNumber);
        const Errno copied = copyOneFile(ws, source, destination, buffer.data(), fileBytes,
                                         &result.cacheBypassed, &result.fault);
        if (!copied.ok()) {
            // Its source would be deleted next; no later copy could succeed.
            elapsedMs = velmora::elapsedMs(startMs, tick.nowMs());
            break;
        }
        ++fileNumber;
        operationCount += 2;
        if (deleteCopyFile(ws, source, &result.fault)) ++operationCount;
        source = std::move(destination);
        elapsedMs = velmora::elapsedMs(startMs, tick.nowMs());
    }

    deleteCopyFile(ws, source, &result.fault);

    result.copies = fileNumber - 1;
    result.elapsedMs = elapsedMs;
    result.operations = scaledOperations(operationCount, seconds, elapsedMs);
    // With no copy made, the file number's 1 would count bytes never moved.
    result.kbPerSec = result.copies ? copyKbPerSec(fileNumber, fileBytes, elapsedMs) : 0;
    return result;
}

}  // namespace velmora
