// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/classic/drive_tests.h"
#include "engine/classic/bench_workspace.h"
#include "engine/platform/tick_source.h"
#include "engine/platform/write_progress.h"

#include <algorithm>
#include <cerrno>

namespace velmora {

namespace {

// The state one test keeps while it runs: the byte total and the first thing
// that failed, noted without allocating so it can happen inside the timed loop.
// The first failure ends the test: a failing drive is not asked again.
class TestState {
public:
    explicit TestState(BenchWorkspace& ws) : ws(ws), files(ws.files()) {}

    BenchWorkspace& ws;
    FileOps& files;
    DriveTestResult result;

    // Notes a failed operation unless an earlier one was noted.
    void fail(const char* operation, Errno error)
    {
        if (m_faultOperation) return;
        m_faultOperation = operation;
        m_faultError = error;
    }
    void check(const char* operation, Errno error)
    {
        if (!error.ok()) fail(operation, error);
    }
    bool failed() const { return m_faultOperation != nullptr; }
    // Whether the test is to make no further transfer.
    bool ended() const { return failed() || ws.cancelled(); }

    FileHandle open(Access access, Disposition disposition, const char* operation)
    {
        FileHandle file = files.open(ws.workFilePath(), access, disposition, true);
        if (!file.valid()) fail(operation, file.error());
        return file;
    }

    void switchCompressionOff(const FileHandle& file)
    {
        if (file.valid() && files.isCompressed(ws.workFilePath())) files.setCompressionOff(file);
    }

    void read(FileHandle& file, uint32_t countBytes)
    {
        uint32_t doneBytes = 0;
        const Errno error = files.read(file, ws.buffer(), countBytes, &doneBytes);
        if (error.ok()) result.bytes += doneBytes;
        check("read", error);
    }

    void write(FileHandle& file, uint32_t countBytes)
    {
        uint32_t doneBytes = 0;
        const Errno error = files.write(file, ws.buffer(), countBytes, &doneBytes);
        if (error.ok()) result.bytes += doneBytes;
        check("write", error);
    }

    void flush(FileHandle& file) { check("flush", files.flush(file)); }

    // A handle that fell back to buffered transfers marks the whole test.
    void close(FileHandle& file)
    {
        if (!file.valid()) return;
        if (!file.direct()) result.cacheBypassed = false;
        file.close();
    }

    DriveTestResult finish(int32_t elapsedMs)
    {
        result.elapsedMs = elapsedMs;
        result.kbPerSec = kbPerSec(result.bytes, elapsedMs);
        if (m_faultOperation)
            result.fault = TestFault{m_faultOperation, ws.workFilePath(), m_faultError};
        return result;
    }

private:
    const char* m_faultOperation = nullptr;
    Errno m_faultError;
};

uint64_t lengthBytesOf(uint32_t sizeMb)
{
    return static_cast<uint64_t>(sizeMb) << 20;
}

DriveTestResult noBuffer()
{
    DriveTestResult result;
    result.fault = TestFault{"allocate the data buffer", "", Errno(ENOMEM)};
    return result;
}

// Runs passes until kMinTimedMs have passed. The tick is read only between
// passes, so a pass is never cut short by time; a cancelled pass or a failure
// ends the test, and that pass does not count. A test that failed before its
// start tick times nothing.
template <typename Pass>
int32_t timedPasses(TestState& state, Pass&& pass)
{
    if (state.failed()) return 0;
    TickSource& tick = state.ws.tick();
    const uint32_t startMs = tick.nowMs();
    for (;;) {
        bool whole = pass() && !state.failed();
        int32_t elapsedMs = velmora::elapsedMs(startMs, tick.nowMs());
        if (!whole) return elapsedMs;
        ++state.result.passes;
        if (elapsedMs >= kMinTimedMs) return elapsedMs;
    }
}

// One pass over the blocks in the order 0, N-1, 1, N-2, ...: every 64 KiB block
// once, alternately from the front and from the back. False when cancelled or
// when a transfer failed.
template <typename Transfer>
bool randomPass(TestState& state, FileHandle& file, uint64_t lengthBytes, Transfer&& transfer)
{
    const uint64_t pairs = lengthBytes >> 17;
    uint64_t backBytes = lengthBytes - kRandomBlockBytes;
    for (uint64_t i = 0; i < pairs; ++i) {
        if (state.ended()) return false;
        state.files.seek(file, i * kRandomBlockBytes);
        transfer(file);
        if (state.ended()) return false;
        state.files.seek(file, backBytes);
        transfer(file);
        backBytes -= kRandomBlockBytes;
    }
    return true;
}

// A read test needs a file of the test size; one left shorter (a run without
// the sequential write) is first written up to that size from the buffer. A
// fill that fails fails the test.
void fillUpTo(TestState& state, uint64_t lengthBytes)
{
    FileOps& files = state.files;
    FileHandle file =
        files.open(state.ws.workFilePath(), Access::ReadWrite, Disposition::OpenExisting, true);
    if (!file.valid()) return;  // the test's own open reports it
    uint64_t sizeBytes = 0;
    state.check("fill", files.sizeOf(file, &sizeBytes));
    if (!state.failed() && sizeBytes < lengthBytes) {
        files.seek(file, sizeBytes - sizeBytes % kSeqBlockBytes);
        while (file.positionBytes() < lengthBytes && !state.ws.cancelled()) {
            uint32_t countBytes = static_cast<uint32_t>(
                std::min<uint64_t>(kSeqBlockBytes, lengthBytes - file.positionBytes()));
            uint32_t doneBytes = 0;
            const Errno written = files.write(file, state.ws.buffer(), countBytes, &doneBytes);
            const Errno error = writeProgress(written, doneBytes);
            if (!error.ok()) {
                state.fail("fill", error);
                break;
            }
        }
        if (!state.failed()) state.flush(file);
    }
    state.close(file);
}

// Opens the work file for a read test, which measures no file shorter than
// the test size: such a file fails the test before its start tick.
FileHandle openForReading(TestState& state, uint64_t lengthBytes)
{
    if (state.failed()) return FileHandle(Errno(EIO));  // the fill's failure stands
    FileHandle file = state.open(Access::Read, Disposition::OpenExisting, "open");
    if (!file.valid()) return file;
    uint64_t sizeBytes = 0;
    const Errno sized = state.files.sizeOf(file, &sizeBytes);
    state.check("read", sized);
    if (sized.ok() && sizeBytes < lengthBytes) state.fail("read", Errno(EIO));
    return file;
}

}  // namespace

uint64_t kbPerSec(uint64_t totalBytes, int32_t elapsedMs)
{
    const int32_t divisorMs = static_cast<int32_t>(static_cast<uint32_t>(elapsedMs) + 1u);
    if (divisorMs <= 0) return 0;  // a tick that ran backwards measures nothing
    return (totalBytes * 1000u / static_cast<uint64_t>(divisorMs)) >> 10;
}

DriveTestResult seqWriteTest(BenchWorkspace& ws, uint32_t sizeMb)
{
    if (!ws.hasBuffer()) return noBuffer();
    TestState state(ws);
    FileHandle file = state.open(Access::ReadWrite, Disposition::OpenExisting, "open");
    if (state.failed()) return state.finish(0);
    state.switchCompressionOff(file);
    const uint32_t startMs = ws.tick().nowMs();
    for (uint32_t i = 0; i < sizeMb && !state.ended(); ++i) state.write(file, kSeqBlockBytes);
    const int32_t elapsedMs = velmora::elapsedMs(startMs, ws.tick().nowMs());
    state.result.passes = state.failed() ? 0 : 1;
    state.close(file);
    return state.finish(elapsedMs);
}

DriveTestResult seqReadTest(BenchWorkspace& ws, uint32_t sizeMb)
{
    if (!ws.hasBuffer()) return noBuffer();
    TestState state(ws);
    fillUpTo(state, lengthBytesOf(sizeMb));
    FileHandle file = openForReading(state, lengthBytesOf(sizeMb));
    const int32_t elapsedMs = timedPasses(state, [&] {
        ws.files().seek(file, 0);
        for (uint32_t i = 0; i < sizeMb; ++i) {
            if (state.ended()) return false;
            state.read(file, kSeqBlockBytes);
        }
        return true;
    });
    state.close(file);
    return state.finish(elapsedMs);
}

DriveTestResult randomReadTest(BenchWorkspace& ws, uint32_t sizeMb)
{
    if (!ws.hasBuffer()) return noBuffer();
    const uint64_t lengthBytes = lengthBytesOf(sizeMb);
    TestState state(ws);
    fillUpTo(state, lengthBytes);
    FileHandle file = openForReading(state, lengthBytes);
    const int32_t elapsedMs = timedPasses(state, [&] {
        return randomPass(state, file, lengthBytes,
                          [&](FileHandle& f) { state.read(f, kRandomBlockBytes); });
    });
    state.close(file);
    return state.finish(elapsedMs);
}

DriveTestResult randomWriteTest(BenchWorkspace& ws, uint32_t sizeMb)
{
    if (!ws.hasBuffer()) return noBuffer();
    const uint64_t lengthBytes = lengthBytesOf(sizeMb);
    TestState state(ws);
    FileOps& files = ws.files();
    const Errno deleted = ws.deleteWorkFile();
    if (deleted.code() != ENOENT) state.check("delete", deleted);
    if (state.failed()) return state.finish(0);
    FileHandle file = state.open(Access::ReadWrite, Disposition::CreateNew, "create");
    state.switchCompressionOff(file);
    if (file.valid() && !state.failed()) {
        files.seek(file, lengthBytes);
        state.check("extend", files.setEndOfFile(file));
        if (!state.failed()) state.flush(file);
    }
    const int32_t elapsedMs = timedPasses(state, [&] {
        bool whole = randomPass(state, file, lengthBytes,
                                [&](FileHandle& f) { state.write(f, kRandomBlockBytes); });
        if (whole) state.flush(file);
        return whole;
    });
    state.close(file);
    return state.finish(elapsedMs);
}

}  // namespace velmora
