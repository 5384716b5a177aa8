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
    explicit TestState(BenchWorkspace& ws) : ws(ws), files(ws.Files()) {}

    BenchWorkspace& ws;
    FileOps& files;
    DriveTestResult result;

    // Notes a failed operation unless an earlier one was noted.
    void Fail(const char* operation, Errno error)
    {
        if (m_faultOperation) return;
        m_faultOperation = operation;
        m_faultError = error;
    }
    void Check(const char* operation, Errno error)
    {
        if (!error.ok()) Fail(operation, error);
    }
    bool Failed() const { return m_faultOperation != nullptr; }
    // Whether the test is to make no further transfer.
    bool Ended() const { return Failed() || ws.Cancelled(); }

    FileHandle Open(Access access, Disposition disposition, const char* operation)
    {
        FileHandle file = files.Open(ws.WorkFilePath(), access, disposition, true);
        if (!file.valid()) Fail(operation, file.error());
        return file;
    }

    void SwitchCompressionOff(const FileHandle& file)
    {
        if (file.valid() && files.IsCompressed(ws.WorkFilePath())) files.SetCompressionOff(file);
    }

    void Read(FileHandle& file, uint32_t countBytes)
    {
        uint32_t doneBytes = 0;
        const Errno error = files.Read(file, ws.Buffer(), countBytes, &doneBytes);
        if (error.ok()) result.bytes += doneBytes;
        Check("read", error);
    }

    void Write(FileHandle& file, uint32_t countBytes)
    {
        uint32_t doneBytes = 0;
        const Errno error = files.Write(file, ws.Buffer(), countBytes, &doneBytes);
        if (error.ok()) result.bytes += doneBytes;
        Check("write", error);
    }

    void Flush(FileHandle& file) { Check("flush", files.Flush(file)); }

    // A handle that fell back to buffered transfers marks the whole test.
    void Close(FileHandle& file)
    {
        if (!file.valid()) return;
        if (!file.direct()) result.cacheBypassed = false;
        file.Close();
    }

    DriveTestResult Finish(int32_t elapsedMs)
    {
        result.elapsedMs = elapsedMs;
        result.kbPerSec = KbPerSec(result.bytes, elapsedMs);
        if (m_faultOperation)
            result.fault = TestFault{m_faultOperation, ws.WorkFilePath(), m_faultError};
        return result;
    }

private:
    const char* m_faultOperation = nullptr;
    Errno m_faultError;
};

uint64_t LengthBytes(uint32_t sizeMb)
{
    return static_cast<uint64_t>(sizeMb) << 20;
}

DriveTestResult NoBuffer()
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
int32_t TimedPasses(TestState& state, Pass&& pass)
{
    if (state.Failed()) return 0;
    TickSource& tick = state.ws.Tick();
    const uint32_t startMs = tick.NowMs();
    for (;;) {
        bool whole = pass() && !state.Failed();
        int32_t elapsedMs = ElapsedMs(startMs, tick.NowMs());
        if (!whole) return elapsedMs;
        ++state.result.passes;
        if (elapsedMs >= kMinTimedMs) return elapsedMs;
    }
}

// One pass over the blocks in the order 0, N-1, 1, N-2, ...: every 64 KiB block
// once, alternately from the front and from the back. False when cancelled or
// when a transfer failed.
template <typename Transfer>
bool RandomPass(TestState& state, FileHandle& file, uint64_t lengthBytes, Transfer&& transfer)
{
    const uint64_t pairs = lengthBytes >> 17;
    uint64_t backBytes = lengthBytes - kRandomBlockBytes;
    for (uint64_t i = 0; i < pairs; ++i) {
        if (state.Ended()) return false;
        state.files.Seek(file, i * kRandomBlockBytes);
        transfer(file);
        if (state.Ended()) return false;
        state.files.Seek(file, backBytes);
        transfer(file);
        backBytes -= kRandomBlockBytes;
    }
    return true;
}

// A read test needs a file of the test size; one left shorter (a run without
// the sequential write) is first written up to that size from the buffer. A
// fill that fails fails the test.
void FillUpTo(TestState& state, uint64_t lengthBytes)
{
    FileOps& files = state.files;
    FileHandle file = files.Open(state.ws.WorkFilePath(), Access::ReadWrite,
                                 Disposition::OpenExisting, true);
    if (!file.valid()) return;  // the test's own open reports it
    uint64_t sizeBytes = 0;
    state.Check("fill", files.SizeOf(file, &sizeBytes));
    if (!state.Failed() && sizeBytes < lengthBytes) {
        files.Seek(file, sizeBytes - sizeBytes % kSeqBlockBytes);
        while (file.positionBytes() < lengthBytes && !state.ws.Cancelled()) {
            uint32_t countBytes = static_cast<uint32_t>(
                std::min<uint64_t>(kSeqBlockBytes, lengthBytes - file.positionBytes()));
            uint32_t doneBytes = 0;
            const Errno written = files.Write(file, state.ws.Buffer(), countBytes, &doneBytes);
            const Errno error = WriteProgress(written, doneBytes);
            if (!error.ok()) {
                state.Fail("fill", error);
                break;
            }
        }
        if (!state.Failed()) state.Flush(file);
    }
    state.Close(file);
}

// Opens the work file for a read test, which measures no file shorter than
// the test size: such a file fails the test before its start tick.
FileHandle OpenForReading(TestState& state, uint64_t lengthBytes)
{
    if (state.Failed()) return FileHandle(Errno(EIO));  // the fill's failure stands
    FileHandle file = state.Open(Access::Read, Disposition::OpenExisting, "open");
    if (!file.valid()) return file;
    uint64_t sizeBytes = 0;
    const Errno sized = state.files.SizeOf(file, &sizeBytes);
    state.Check("read", sized);
    if (sized.ok() && sizeBytes < lengthBytes) state.Fail("read", Errno(EIO));
    return file;
}

}  // namespace

uint64_t KbPerSec(uint64_t totalBytes, int32_t elapsedMs)
{
    const int32_t divisorMs = static_cast<int32_t>(static_cast<uint32_t>(elapsedMs) + 1u);
    if (divisorMs <= 0) return 0;  // a tick that ran backwards measures nothing
    return (totalBytes * 1000u / static_cast<uint64_t>(divisorMs)) >> 10;
}

DriveTestResult SeqWriteTest(BenchWorkspace& ws, uint32_t sizeMb)
{
    if (!ws.HasBuffer()) return NoBuffer();
    TestState state(ws);
    FileHandle file = state.Open(Access::ReadWrite, Disposition::OpenExisting, "open");
    if (state.Failed()) return state.Finish(0);
    state.SwitchCompressionOff(file);
    const uint32_t startMs = ws.Tick().NowMs();
    for (uint32_t i = 0; i < sizeMb && !state.Ended(); ++i) state.Write(file, kSeqBlockBytes);
    const int32_t elapsedMs = ElapsedMs(startMs, ws.Tick().NowMs());
    state.result.passes = state.Failed() ? 0 : 1;
    state.Close(file);
    return state.Finish(elapsedMs);
}

DriveTestResult SeqReadTest(BenchWorkspace& ws, uint32_t sizeMb)
{
    if (!ws.HasBuffer()) return NoBuffer();
    TestState state(ws);
    FillUpTo(state, LengthBytes(sizeMb));
    FileHandle file = OpenForReading(state, LengthBytes(sizeMb));
    const int32_t elapsedMs = TimedPasses(state, [&] {
        ws.Files().Seek(file, 0);
        for (uint32_t i = 0; i < sizeMb; ++i) {
            if (state.Ended()) return false;
            state.Read(file, kSeqBlockBytes);
        }
        return true;
    });
    state.Close(file);
    return state.Finish(elapsedMs);
}

DriveTestResult RandomReadTest(BenchWorkspace& ws, uint32_t sizeMb)
{
    if (!ws.HasBuffer()) return NoBuffer();
    const uint64_t lengthBytes = LengthBytes(sizeMb);
    TestState state(ws);
    FillUpTo(state, lengthBytes);
    FileHandle file = OpenForReading(state, lengthBytes);
    const int32_t elapsedMs = TimedPasses(state, [&] {
        return RandomPass(state, file, lengthBytes,
                          [&](FileHandle& f) { state.Read(f, kRandomBlockBytes); });
    });
    state.Close(file);
    return state.Finish(elapsedMs);
}

DriveTestResult RandomWriteTest(BenchWorkspace& ws, uint32_t sizeMb)
{
    if (!ws.HasBuffer()) return NoBuffer();
    const uint64_t lengthBytes = LengthBytes(sizeMb);
    TestState state(ws);
    FileOps& files = ws.Files();
    const Errno deleted = files.DeleteFile(ws.WorkFilePath());
    if (deleted.code() != ENOENT) state.Check("delete", deleted);
    if (state.Failed()) return state.Finish(0);
    FileHandle file = state.Open(Access::ReadWrite, Disposition::CreateNew, "create");
    state.SwitchCompressionOff(file);
    if (file.valid() && !state.Failed()) {
        files.Seek(file, lengthBytes);
        state.Check("extend", files.SetEndOfFile(file));
        if (!state.Failed()) state.Flush(file);
    }
    const int32_t elapsedMs = TimedPasses(state, [&] {
        bool whole = RandomPass(state, file, lengthBytes,
                                [&](FileHandle& f) { state.Write(f, kRandomBlockBytes); });
        if (whole) state.Flush(file);
        return whole;
    });
    state.Close(file);
    return state.Finish(elapsedMs);
}

}  // namespace velmora
