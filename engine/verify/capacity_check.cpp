// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/verify/capacity_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "engine/depth/seeded_random.h"
#include "engine/depth/transfer_setup.h"
#include "engine/platform/byte_units.h"
#include "engine/platform/error_text.h"
#include "engine/platform/paths.h"
#include "engine/run/leftovers.h"
#include "engine/run/run_messages.h"
#include "engine/run/workspace.h"
#include "engine/storage/device_counters.h"
#include "engine/verify/check_phase.h"
#include "engine/verify/kept_mark.h"
#include "engine/verify/sector_pattern.h"

namespace velmora {

namespace {

// Runs the capacity check in three modes that share one body: write, read back and remove; write
// and keep; or read back and remove what an earlier run kept. runCapacityCheck builds the body and
// hands it to runInFrame; prepare() must come before run(), because it settles the file size, the
// interval and either the seed or the kept directory. The results gather in one shared outcome:
// the write, or the search for kept files, fills its list of files and their byte counts, and the
// read-back and the removal walk that same list. The read-back regenerates its expectations from
// the seed, so writer and reader must agree on the seed and on the file size.
constexpr size_t kMostMarkBytes = 4096;
constexpr const char* kTestName = "Capacity check";
constexpr const char* kWriteName = "Capacity check write";
constexpr const char* kReadName = "Capacity check read-back";

// VELMORA.000, VELMORA.001, ... as the leftovers rule knows them.
std::string checkFileName(uint32_t index)
{
    // The longest name is 8 characters, 10 digits of a 32-bit index and the terminator, 19 bytes
    // in all. The padding is a minimum, so index 7 gives VELMORA.007 and index 1000 gives
    // VELMORA.1000.
    char name[24];
    std::snprintf(name, sizeof name, "VELMORA.%03u", index);
    return name;
}

// What the mounts the kept files were written on and are read back on tell:
// another ID is another mount; the same unique ID the same mount; the same
// older ID may be a new mount that took it again.
DriveCacheCheck remountSince(const std::optional<MountId>& then, const std::optional<MountId>& now)
{
    // A missing ID, or a unique ID set against an older one, leaves nothing to compare, so the
    // answer is unknown rather than a guess.
    if (!then || !now || then->unique != now->unique) return DriveCacheCheck::RemountUnknown;
    if (then->id != now->id) return DriveCacheCheck::Remounted;
    return then->unique ? DriveCacheCheck::NotRemounted : DriveCacheCheck::RemountUnknown;
}

// The drive had no more room for the write.
bool noRoom(const TestFault& fault)
{
    // A used-up quota and the file-size limit count as well as a full drive: each ends the write
    // early without the medium having failed.
    const int code = fault.error.code();
    return code == ENOSPC || code == EDQUOT || code == EFBIG;
}

// Decimal megabytes per second: 1,000,000,000 bytes in 4,000 ms give 250. A time of 0 ms gives 0
// instead of a division by zero.
double mbPerSec(uint64_t bytes, uint64_t ms)
{
    return ms > 0 ? static_cast<double>(bytes) / (static_cast<double>(ms) / 1000.0) / 1e6 : 0;
}

// The capacity check's body: the files written and read back (or kept, or
// the kept ones read back), then removed.
class CapacityBody final : public RunBody {
public:
    // The settings, environment, host, workspace and outcome are held by reference, so they must
    // outlive the body. The mode is worked out once here and cannot change during a run.
    CapacityBody(const CapacitySettings& settings, const CapacityCheckEnvironment& env,
                 CapacityCheckHost& host, Workspace& ws, CapacityCheckOutcome& outcome)
        : m_settings(settings),
          m_mode(capacityMode(settings)),
          m_env(env),
          m_host(host),
          m_ws(ws),
          m_outcome(outcome)
    {
    }

    bool prepare(const RunScope& scope) override;
    void run(const RunScope& scope) override;

private:
    void refuse(const std::string& message) const;
    std::optional<Leftover> waitingCheck(const std::string& driveRoot) const;
    bool chooseTarget();
    bool prepareTransfers();
    bool markKept();
    void write();
    bool writeFile(CheckPhase& phase, uint32_t index, uint64_t blocks);
    bool openKeptCheck();
    std::optional<KeptMark> readMark(Errno* error);
    void findKeptFiles();
    void readBack();
    bool readFile(CheckPhase& phase, const CheckFile& checkFile);
    void judge(bool write, const DeviceTraffic& traffic);
    void removeFiles();
    void removeKeptCheck();
    CheckPhaseSetting phaseSetting(DepthDirection direction) const;
    std::function<bool()> stopCheck() const
    {
        return [this] { return m_scope->stopRequested(); };
    }
    // During the read-back the map goes along with each sample, as the read phase fills it while
    // it classes sectors. During the write it has nothing to show yet, so only the sample is
    // passed on.
    std::function<void(const SustainedSample&)> sampleTold(bool readBack) const
    {
        return [this, readBack](const SustainedSample& s) {
            m_host.sampleTaken(s, readBack);
            if (readBack) m_host.spaceChecked(m_outcome.map);
        };
    }
    void fail(const std::string& path, Errno error, const std::string& message) const
    {
        m_scope->fail(path, error, message);
    }

    const CapacitySettings& m_settings;
    const CapacityMode m_mode;
    const CapacityCheckEnvironment& m_env;
    CapacityCheckHost& m_host;
    Workspace& m_ws;
    CapacityCheckOutcome& m_outcome;
    const RunScope* m_scope = nullptr;
    std::unique_ptr<SectorPattern> m_pattern;
    TransferSetup* m_setup = nullptr;  // during run
    std::string m_markPath;            // the kept mark, once written (keep) or found (verify-kept)
    FileHandle m_keptLock;             // verify-kept: the kept directory's lock
    // This and the next flag stay set once one file was opened buffered, since a single such file
    // is enough to change how the whole phase is judged.
    bool m_wroteBuffered = false;
    bool m_readBuffered = false;
    bool m_readFaultTold = false;
};

// Settles what can be known before any transfer and returns false with a recorded failure when the
// mode does not fit what waits on the drive. A plain check ignores waiting files; the other two
// modes depend on them.
bool CapacityBody::prepare(const RunScope& scope)
{
    m_scope = &scope;
    m_outcome.mode = m_mode;
    m_outcome.intervalMs = std::max<uint32_t>(m_env.intervalMs, 1);
    // Rounded down to whole MiB and at least one: 2.5 MiB becomes 2 MiB and 0 becomes 1 MiB. With
    // less than one block per file, the loop in write() would take nothing off its remainder and
    // could not finish.
    m_outcome.fileBytes = std::max(m_env.fileBytes / kMiB, uint64_t{1}) * kMiB;
    const std::optional<Leftover> waiting = waitingCheck(scope.driveRoot());
    if (m_mode == CapacityMode::VerifyKept) {
        if (!waiting) {
            refuse("No capacity check's kept files wait to be verified in " + scope.driveRoot());
            return false;
        }
        m_outcome.keptDirectory = waiting->path;
        return true;
    }
    // A second kept set is refused because verify-kept takes the first one it finds and could not
    // tell which was meant.
    if (m_mode == CapacityMode::Keep && waiting) {
        refuse("A capacity check's kept files already wait to be verified in " + waiting->path +
               ": verify them first");
        return false;
    }
    // Only the writing modes get here; verify-kept takes its seed from the mark or the files in
    // openKeptCheck().
    m_outcome.seed = m_env.seed ? *m_env.seed : freshSeed();
    m_pattern = std::make_unique<SectorPattern>(m_outcome.seed);
    return true;
}

void CapacityBody::run(const RunScope& scope)
{
    m_scope = &scope;
    TransferSetup setup(scope, m_env.engine, m_env.engineFactory);
    // The setup is a local of this call, so the methods that go through m_setup may only be called
    // from here, and not after run() has returned.
    m_setup = &setup;
    if (m_mode == CapacityMode::VerifyKept) {
        // If the kept files cannot be opened or the transfers not prepared, the return comes
        // before removeKeptCheck(), so the files stay for another try.
        if (!openKeptCheck() || !prepareTransfers()) return;
        readBack();
        removeKeptCheck();
        return;
    }
    if (!chooseTarget() || !prepareTransfers()) return;
    // markKept() deletes its own failed mark and no check file exists yet, so there is nothing
    // left to remove here.
    if (m_mode == CapacityMode::Keep && !markKept()) return;
    write();
    // A write cut short by a full drive or a fault is still kept if it wrote anything. A cancelled
    // or empty one falls through to removeFiles(), which takes the mark away too.
    if (m_mode == CapacityMode::Keep && !m_outcome.cancelled && m_outcome.writtenBytes > 0) {
        m_ws.keepWorkDirectory();
        m_outcome.keptDirectory = m_ws.workDirectoryPath();
        return;
    }
    // A write that ended early is read back as well, over the bytes that were written; only a stop
    // or an empty write skips this.
    if (m_mode == CapacityMode::Check && !m_outcome.cancelled && m_outcome.writtenBytes > 0)
        readBack();
    removeFiles();
}

// Const although it adds a failure, because the outcome is held by reference. It needs m_scope,
// which prepare() sets first.
void CapacityBody::refuse(const std::string& message) const
{
    RunFailure failure;
    failure.test = kTestName;
    failure.path = m_scope->driveRoot();
    failure.message = message;
    m_outcome.failures.push_back(failure);
}

std::optional<Leftover> CapacityBody::waitingCheck(const std::string& driveRoot) const
{
    for (const Leftover& leftover : findLeftovers(driveRoot))
        if (leftover.waitingToBeVerified) return leftover;
    return std::nullopt;
}

// The amount asked for, or the share of the free space above the reserve
// (all of it by default), if the drive has room for it.
bool CapacityBody::chooseTarget()
{
    const std::optional<uint64_t> target =
        m_setup->chooseAmount({m_settings.amountBytes, m_settings.percentFree}, kTestName,
                              "capacity check");
    // Without a target the outcome shows 0, and the false result ends the run before anything is
    // written.
    m_outcome.targetBytes = target.value_or(0);
    return target.has_value();
}

// The engine, and a 1 MiB buffer for each transfer in flight.
bool CapacityBody::prepareTransfers()
{
    if (!m_setup->makeEngine()) return false;
    m_outcome.engine = m_setup->engine().name();
    // One slot of 1 MiB per transfer, so a depth of 8 takes 8 MiB. The depth is raised to at least
    // 1 just as in phaseSetting(); the two must stay in step, or the transfers could outgrow the
    // buffer.
    return m_setup->makeBuffer(uint64_t{std::max<uint32_t>(m_env.queueDepth, 1)} * kMiB);
}

// A FUSE driver gets the writes one at a time, in order, as a copy would
// give them: the kernel passes direct writes that extend a file to the
// driver as they come, and a driver may lose data when several extend a file
// at once (fusefat does), which is no fault of the drive's.
CheckPhaseSetting CapacityBody::phaseSetting(DepthDirection direction) const
{
    // Only writes are held to one at a time; reads on the same FUSE file system keep the full
    // queue depth.
    const bool oneAtATime =
        direction == DepthDirection::Write && m_outcome.storage.family == FsFamily::Fuse;
    return {m_setup->engine(),
            m_ws.files(),
            m_env.tick,
            m_setup->buffer().data(),
            oneAtATime ? 1 : std::max<uint32_t>(m_env.queueDepth, 1),
            m_outcome.intervalMs,
            m_env.cancel};
}

// Written before the files, so that a keep run killed half-way still names
// its files as kept; a keep run that is stopped removes them and the mark.
bool CapacityBody::markKept()
{
    // The mark carries what a later run cannot take from its own settings: the seed, the file size
    // and the mount, which remountSince() compares with the mount found then.
    const KeptMark mark{m_outcome.seed, m_outcome.fileBytes, mountIdOf(m_ws.workDirectoryPath())};
    const std::string text = keptMarkText(mark);
    const std::string path = joinPath(m_ws.workDirectoryPath(), kKeptMarkName);
    if (const Errno error = m_ws.files().writeWholeFileBuffered(path, text.data(), text.size());
        !error.ok()) {
        fail(path, error, "Cannot write the kept files' mark " + path);
        (void)m_ws.deleteFile(path);
        return false;
    }
    // Set only after the mark was written; removeFiles() takes an empty path to mean that there is
    // no mark to delete.
    m_markPath = path;
    return true;
}

void CapacityBody::write()
{
    m_scope->testStarting(kWriteName, 1, m_mode == CapacityMode::Keep ? 1 : 2);
    m_host.spaceChecked(SpaceMap(m_outcome.targetBytes));
    const CheckPhaseSetting setting = phaseSetting(DepthDirection::Write);
    CheckPhase phase(setting, *m_pattern, DepthDirection::Write);
    // The counters are read before the first file is created and again after the last one was
    // synced, so the traffic covers the syncs too.
    const DeviceCounters before = m_scope->deviceCounters();
    const uint32_t startMs = m_env.tick.nowMs();
    const uint64_t fileBlocks = m_outcome.fileBytes / kMiB;
    // Counted in whole MiB, so a rest below 1 MiB is not written. With 1 GiB files, a target of
    // 2,560 MiB gives files of 1,024, 1,024 and 512 blocks; a target under 1 MiB gives none.
    uint64_t remaining = m_outcome.targetBytes / kMiB;
    for (uint32_t index = 0; remaining > 0; ++index) {
        const uint64_t blocks = std::min(remaining, fileBlocks);
        if (!writeFile(phase, index, blocks)) break;
        remaining -= blocks;
    }
    m_outcome.writeSamples = phase.samples();
    m_outcome.writeMbPerSec = mbPerSec(m_outcome.writtenBytes, m_env.tick.nowMs() - startMs);
    m_outcome.writeFindings = findWriteCache(m_outcome.writeSamples, {});
    // Samples come from a transfer, and a transfer from a file already listed. judge() relies on
    // this when it looks at the first file.
    if (!m_outcome.writeSamples.empty())
        judge(true, trafficBetween(before, m_scope->deviceCounters()));
}

// One file written and synced; false when the write ends with it.
bool CapacityBody::writeFile(CheckPhase& phase, uint32_t index, uint64_t blocks)
{
    const std::string path = joinPath(m_ws.workDirectoryPath(), checkFileName(index));
    // CreateNew fails on a name that already exists instead of overwriting it. Unbuffered access
    // is asked for, but the handle has to be asked whether it was granted.
    FileHandle file = m_ws.files().open(path, Access::Write, Disposition::CreateNew, true);
    if (!file.valid()) {
        // A drive too full even to create the next file counts as filled early; the failure is
        // recorded as well.
        if (file.error().code() == ENOSPC) m_outcome.filledEarly = true;
        fail(path, file.error(), "Cannot create the check file " + path);
        return false;
    }
    m_wroteBuffered = m_wroteBuffered || !file.direct();
    // Listed before the transfer, with 0 bytes for now, so that removeFiles() finds the file
    // however the transfer ends. The place in the whole write assumes that every earlier file is
    // full: index 2 with 1 GiB files starts at byte 2,147,483,648.
    m_outcome.files.push_back({path, uint64_t{index} * m_outcome.fileBytes, 0});
    const FileTransferEnd end = phase.transfer(file, path, m_outcome.files.back().firstByte, blocks,
                                               stopCheck(), sampleTold(false));
    const uint64_t bytes = end.doneBlocks * kMiB;
    m_outcome.files.back().bytes = bytes;
    m_outcome.writtenBytes += bytes;
    // This matters most to a keep run: findKeptFiles() goes by the file's size, so a leftover tail
    // would later be read back as if it had been written.
    if (end.doneBlocks < blocks) {
        // Cut back to what was written: the file holds no block the write lost.
        m_ws.files().seek(file, bytes);
        (void)m_ws.files().setEndOfFile(file);
    }
    // Synced even after a stop or a fault, but the sync's own error is reported only when neither
    // happened. The read-back needs it too, as pages not yet written out cannot be dropped from
    // the page cache.
    const Errno synced = m_ws.files().flush(file);
    if (end.cancelled) {
        m_outcome.cancelled = true;
        return false;
    }
    // A full drive is recorded as a failure like other faults; filledEarly is what tells the two
    // apart.
    if (end.fault) {
        m_outcome.filledEarly = noRoom(*end.fault);
        m_outcome.failures.push_back(testFailure(kTestName, *end.fault));
        return false;
    }
    if (!synced.ok()) {
        m_outcome.failures.push_back(testFailure(kTestName, TestFault{"sync", path, synced}));
        return false;
    }
    return true;
}

bool CapacityBody::openKeptCheck()
{
    const std::string& directory = m_outcome.keptDirectory;
    // The lock is held through the whole read-back and given up in removeKeptCheck().
    m_keptLock = m_ws.files().lockDirectory(directory);
    if (!m_keptLock.valid()) {
        fail(directory, m_keptLock.error(), "Cannot take the kept files in " + directory);
        return false;
    }
    Errno error;
    // The mark is tried first. If it is missing or unreadable, it is rebuilt from the first check
    // file and from whether a second one exists. markLost is set only when that works; otherwise
    // the failure reports why the mark itself could not be read.
    std::optional<KeptMark> mark = readMark(&error);
    if (!mark) {
        const std::string first = joinPath(directory, checkFileName(0));
        mark = keptMarkFromFiles(m_ws.files(), first,
                                 m_ws.files().exists(joinPath(directory, checkFileName(1))));
        m_outcome.markLost = mark.has_value();
    }
    if (!mark) {
        fail(m_markPath, error, "Cannot read the kept files' mark " + m_markPath);
        return false;
    }
    // These replace the values prepare() took from the environment. A pattern made from another
    // seed would not match the sectors on the drive.
    m_outcome.seed = mark->seed;
    m_outcome.fileBytes = mark->fileBytes;
    m_pattern = std::make_unique<SectorPattern>(mark->seed);
    m_outcome.driveCache = remountSince(mark->mount, mountIdOf(directory));
    // Must follow the file size above, which findKeptFiles() uses both to place each file and to
    // cap its length.
    findKeptFiles();
    return true;
}

// The mark as the keep run wrote it; nullopt (and why in *error) when the
// drive did not keep it.
std::optional<KeptMark> CapacityBody::readMark(Errno* error)
{
    // Set before the open so that openKeptCheck() can name the mark in its failure message even
    // when the file is gone.
    m_markPath = joinPath(m_outcome.keptDirectory, kKeptMarkName);
    FileHandle file = m_ws.files().open(m_markPath, Access::Read, Disposition::OpenExisting, false);
    std::string text(kMostMarkBytes, '\0');
    uint32_t doneBytes = 0;
    *error = file.valid() ? m_ws.files().read(file, text.data(), kMostMarkBytes, &doneBytes)
                          : file.error();
    // Cut to the bytes really read, so the parser does not see the buffer's zero padding. After a
    // failed open this leaves an empty text.
    text.resize(doneBytes);
    const std::optional<KeptMark> parsed = error->ok() ? parseKeptMark(text) : std::nullopt;
    // The read worked but the text is no valid mark; the caller still needs an error to report, so
    // one is supplied.
    if (!parsed && error->ok()) *error = Errno(EINVAL);
    return parsed;
}

// VELMORA.000, VELMORA.001, ... as long as they go on, each as long as it is.
void CapacityBody::findKeptFiles()
{
    for (uint32_t index = 0;; ++index) {
        const std::string path = joinPath(m_outcome.keptDirectory, checkFileName(index));
        // The first missing number ends the search, so files after a gap are not found.
        if (!m_ws.files().exists(path)) break;
        FileHandle file = m_ws.files().open(path, Access::Read, Disposition::OpenExisting, false);
        uint64_t bytes = 0;
        if (file.valid()) (void)m_ws.files().sizeOf(file, &bytes);
        // Rounded down to whole transfers and capped at the file size: 1,572,864 bytes count as
        // 1,048,576. A file that cannot be opened or measured stays listed with 0 bytes, which
        // keeps the later files in place, and readBack() skips it.
        bytes = std::min(bytes / kMiB * kMiB, m_outcome.fileBytes);
        m_outcome.files.push_back({path, uint64_t{index} * m_outcome.fileBytes, bytes});
        m_outcome.writtenBytes += bytes;
    }
    // This run writes nothing, so what was found stands in for the target.
    m_outcome.targetBytes = m_outcome.writtenBytes;
}

void CapacityBody::readBack()
{
    const int count = m_mode == CapacityMode::Check ? 2 : 1;
    m_scope->testStarting(kReadName, count, count);
    // Sized by what was written, not by the target, so a write that ended early leaves no part of
    // the map that could never be classed.
    m_outcome.map = SpaceMap(m_outcome.writtenBytes);
    const CheckPhaseSetting setting = phaseSetting(DepthDirection::Read);
    // The phase gets the outcome's own tally and map and fills them as it goes; sampleTold()
    // passes that same map to the host between intervals.
    CheckPhase phase(setting, *m_pattern, DepthDirection::Read, &m_outcome.tally, &m_outcome.map);
    const DeviceCounters before = m_scope->deviceCounters();
    const uint32_t startMs = m_env.tick.nowMs();
    bool complete = true;
    for (const CheckFile& checkFile : m_outcome.files) {
        if (checkFile.bytes == 0) continue;
        if (!readFile(phase, checkFile)) {
            complete = false;
            break;
        }
    }
    // Both conditions are needed: no stop, and every written byte accounted for. A file that could
    // not be opened counts as accounted for, because readFile() books all of it as unreadable.
    m_outcome.readBackComplete = complete && m_outcome.readBytes == m_outcome.writtenBytes;
    m_outcome.readSamples = phase.samples();
    m_outcome.readMbPerSec = mbPerSec(m_outcome.readBytes, m_env.tick.nowMs() - startMs);
    m_outcome.readFindings = findWriteCache(m_outcome.readSamples, {});
    if (!m_outcome.readSamples.empty())
        judge(false, trafficBetween(before, m_scope->deviceCounters()));
}

// One file read back past the page cache; false when the read-back ends with it.
bool CapacityBody::readFile(CheckPhase& phase, const CheckFile& checkFile)
{
    FileOps& files = m_ws.files();
    FileHandle file = files.open(checkFile.path, Access::Read, Disposition::OpenExisting, true);
    if (!file.valid()) {
        fail(checkFile.path, file.error(), "Cannot open the check file " + checkFile.path);
        // A file that will not open is a finding, not the end of the check: all its sectors are
        // tallied as unreadable, its bytes are counted, and the next file follows.
        const uint64_t sectors = checkFile.bytes / kSectorBytes;
        m_outcome.tally.add(SectorClass::Unreadable, checkFile.firstByte, sectors);
        m_outcome.readBytes += checkFile.bytes;
        return true;
    }
    m_readBuffered = m_readBuffered || !file.direct();
    // What the page cache kept of the write must not answer the read-back.
    (void)files.dropCachedPages(file);
    // Measured after the drop and before the transfer. The highest share of all the files is kept:
    // 0, 0.3 and 0.1 give 0.3. If no file could be measured, the value stays empty rather than 0.
    if (const std::optional<double> share = residentShare(files, checkFile.path))
        m_outcome.residentShare = std::max(m_outcome.residentShare.value_or(0), *share);
    const FileTransferEnd end =
        phase.transfer(file, checkFile.path, checkFile.firstByte, checkFile.bytes / kMiB,
                       stopCheck(), sampleTold(true));
    m_outcome.readBytes += end.doneBlocks * kMiB;
    // The first unreadable spot is told; the counts tell the rest.
    if (end.fault && !m_readFaultTold) {
        m_outcome.failures.push_back(testFailure(kTestName, *end.fault));
        m_readFaultTold = true;
    }
    // Only a stop ends the read-back; after a fault the remaining files are still read.
    if (!end.cancelled) return true;
    m_outcome.cancelled = true;
    return false;
}

// Gathers the facts of one direction and has them turned into a cache verdict. The findings and
// the buffered flag of that direction must be set before, so it comes last in write() and
// readBack().
void CapacityBody::judge(bool write, const DeviceTraffic& traffic)
{
    TestCacheFacts facts;
    facts.traffic = traffic;
    if (write) {
        facts.fellBackToBuffered = m_wroteBuffered;
        facts.writtenBytes = m_outcome.writtenBytes;
        facts.filesMade = m_outcome.files.size();
        // Back from megabytes to bytes per second: 250 becomes 250,000,000.
        facts.bytesPerSecond = m_outcome.writeFindings.inCacheMbPerSec * 1e6;
        facts.dataJournalled = m_ws.files().journalsData(m_outcome.files.front().path);
        if (!m_ws.copyOnWriteError().ok())
            facts.copyOnWriteError = errorText(m_ws.copyOnWriteError().code());
        m_outcome.writeTraffic = traffic;
        m_outcome.writeCache = judgeCache(m_outcome.storage, facts);
        noteCache(m_outcome, kWriteName, m_outcome.writeCache);
        return;
    }
    facts.fellBackToBuffered = m_readBuffered;
    facts.readBytes = m_outcome.readBytes;
    facts.residentShare = m_outcome.residentShare;
    facts.bytesPerSecond = m_outcome.readFindings.inCacheMbPerSec * 1e6;
    m_outcome.readTraffic = traffic;
    m_outcome.readCache = judgeCache(m_outcome.storage, facts);
    noteCache(m_outcome, kReadName, m_outcome.readCache);
}

void CapacityBody::removeFiles()
{
    std::vector<std::string> paths;
    for (const CheckFile& checkFile : m_outcome.files) paths.push_back(checkFile.path);
    // The mark goes last, so a removal interrupted half-way still leaves the remaining files named
    // as kept.
    if (!m_markPath.empty()) paths.push_back(m_markPath);
    for (const std::string& path : paths) {
        const Errno error = m_ws.deleteFile(path);
        // A file that is already gone is as good as removed. Other errors are recorded, and the
        // loop goes on to the next path.
        if (!error.ok() && error.code() != ENOENT)
            fail(path, error, "Cannot remove the check file " + path);
    }
}

// The kept files go once they were read back to the end; a read-back that
// was stopped leaves them waiting.
void CapacityBody::removeKeptCheck()
{
    // Closed whether or not the files are removed, and before the directory is. Bad sectors or
    // read faults do not hold the removal back; only a stop does.
    m_keptLock.close();
    if (m_outcome.cancelled) return;
    const std::string& directory = m_outcome.keptDirectory;
    if (const Errno error = removeVerifiedLeftover(m_scope->driveRoot(), directory); !error.ok())
        fail(directory, error, "Cannot remove the kept files in " + directory);
}

}  // namespace

// If both flags are set, verifying wins, so such a request writes nothing new.
CapacityMode capacityMode(const CapacitySettings& settings)
{
    if (settings.verifyKept) return CapacityMode::VerifyKept;
    return settings.keep ? CapacityMode::Keep : CapacityMode::Check;
}

CapacityCheckOutcome runCapacityCheck(CapacityCheckHost& host, const RunRequest& request,
                                      const CapacitySettings& settings,
                                      const CapacityCheckEnvironment& env)
{
    CapacityCheckOutcome outcome;
    if (!request.driveRoot) return outcome;
    Workspace ws(env.files, env.tick);
    // The outcome and the workspace are declared before the body because it refers to both; in
    // reverse order of destruction, the body and the lock it may still hold go first.
    CapacityBody body(settings, env, host, ws, outcome);
    runInFrame(*request.driveRoot, ws, host, env, body, outcome);
    return outcome;
}

}  // namespace velmora
