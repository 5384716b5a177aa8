// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/verify/check_phase.h"

#include <cerrno>

#include "engine/sustained/interval_sample.h"
#include "engine/verify/sector_checker.h"

namespace velmora {

namespace {

// Moves one file at a time through the depth engine in timed jobs, and fills or checks the data
// inside the engine's callbacks. transfer resets the per-file state and starts a job for each
// interval; while it runs, beforeWrite and transferEnded are called back, and transferEnded
// records finished and failed blocks under m_lock. Between jobs transfer takes a sample and has
// salvageFailedBlocks retry failed reads. The samples, the elapsed time and the moved blocks carry
// on from file to file, whereas the done and failed lists start anew with each.
constexpr uint64_t kNsPerMs = 1000000;
// A failed read is made again in pieces of a page: small enough to lose
// little around a bad spot, large enough for any drive's unbuffered reads.
constexpr uint32_t kSalvageBytes = 4096;
constexpr uint64_t kSectorsPerSalvage = kSalvageBytes / kSectorBytes;

}  // namespace

// The setting and the pattern are held by reference and must outlive the phase. The null defaults
// for tally and map suit a write phase only: a read uses both without a check.
CheckPhase::CheckPhase(const CheckPhaseSetting& setting, const SectorPattern& pattern,
                       DepthDirection direction, SectorTally* tally, SpaceMap* map)
    : m_setting(setting), m_pattern(pattern), m_direction(direction), m_tally(tally), m_map(map)
{
}

void CheckPhase::beforeWrite(unsigned char* buffer, uint64_t offsetBytes, uint32_t countBytes)
{
    // The pattern is placed by position in the whole write, not in the file: offset 1,048,576 of a
    // file that starts at 1,073,741,824 is filled as byte 1,074,790,400. transferEnded must add
    // the same base, or good sectors would not match.
    m_pattern.fill(buffer, countBytes, m_firstByte + offsetBytes);
}

void CheckPhase::transferEnded(const unsigned char* buffer, bool read, uint64_t offsetBytes,
                               int64_t result)
{
    const uint64_t block = offsetBytes / kCheckBlockBytes;
    const bool whole = result == int64_t{kCheckBlockBytes};
    // Sectors are classed into a local tally before the lock is taken, so the lock covers only the
    // merging and not the slow comparison.
    SectorTally found;
    if (read && whole) {
        SectorChecker checker(m_pattern);
        checker.check(buffer, kCheckBlockBytes, m_firstByte + offsetBytes, found);
    }
    const std::lock_guard<std::mutex> held(m_lock);
    if (block >= m_done.size() || m_done[block]) return;  // a transfer past the end, or again
    if (!whole) {
        // A failed read is queued for salvage. A failed write just stays unmarked, which is where
        // donePrefix stops counting.
        if (read) m_failed.push_back(block);
        return;
    }
    m_done[block] = true;
    ++m_jobBlocks;
    if (!read) return;
    m_tally->merge(found);
    m_map->add(m_firstByte + offsetBytes, found.counts());
}

FileTransferEnd CheckPhase::transfer(FileHandle& file, const std::string& path, uint64_t firstByte,
                                     uint64_t blocks, const std::function<bool()>& stopRequested,
                                     const std::function<void(const SustainedSample&)>& sampled)
{
    const bool reading = m_direction == DepthDirection::Read;
    // Set once per phase, so elapsedMs also includes the time between files.
    if (!m_startMs) m_startMs = m_setting.tick.nowMs();
    m_firstByte = firstByte;
    m_done.assign(blocks, false);
    m_failed.clear();
    FileTransferEnd end;
    uint64_t cursor = 0;
    while (cursor < blocks) {
        if (stopRequested()) {
            end.cancelled = true;
            break;
        }
        DepthJob job;
        job.fd = file.fd();
        job.fileBytes = blocks * kCheckBlockBytes;
        job.spec = {kCheckBlockBytes,
                    DepthPattern::Sequential,
                    m_direction,
                    std::max<uint32_t>(m_setting.queueDepth, 1),
                    1,
                    false,
                    "Capacity check",
                    "verify"};
        job.startBlock = cursor;
        job.blockLimit = blocks;
        job.durationNs = uint64_t{std::max<uint32_t>(m_setting.intervalMs, 1)} * kNsPerMs;
        job.buffer = m_setting.buffer;
        job.cancel = m_setting.cancel;
        job.hook = this;
        m_jobBlocks = 0;
        const DepthMeasurement m = m_setting.engine.measure(job);
        // Advances by blocks issued, not blocks completed, so the next job does not repeat failed
        // ones; for reads the salvage deals with those.
        cursor += m.issued;
        m_movedBlocks += m_jobBlocks;
        m_elapsedMs = m_setting.tick.nowMs() - *m_startMs;
        if (m.issued > 0) {
            m_samples.push_back(intervalSample(m, m_jobBlocks, kCheckBlockBytes,
                                               m_movedBlocks * kCheckBlockBytes,
                                               static_cast<int64_t>(m_elapsedMs), {}));
            sampled(m_samples.back());
        }
        const bool transferFailed = m.operation == "read" || m.operation == "write";
        // A failed read does not end a read phase, because its block can be salvaged. A failed
        // write, or a fault in any other operation, does.
        if (!m.operation.empty() && !(reading && transferFailed)) {
            end.fault = TestFault{m.operation, path, m.error};
            break;
        }
        if (reading) salvageFailedBlocks(file, path, &end.fault);
        if (m.cancelled) {
            end.cancelled = true;
            break;
        }
        // Without this a job that issues nothing would leave cursor in place and the loop would
        // not end.
        if (m.issued == 0) break;  // nothing more would go either
    }
    if (reading) {
        // Picks up the failed blocks of an interval that ended in a fault, which left the loop
        // before the salvage there. After other exits the list is already empty.
        salvageFailedBlocks(file, path, &end.fault);
        for (const bool done : m_done) end.doneBlocks += done;
    } else {
        end.doneBlocks = donePrefix();
    }
    return end;
}

// Takes no lock, so it must run only while no job is in flight, as transfer does: it reads into
// the buffer the jobs use and changes the tally, the map and the lists that transferEnded changes.
void CheckPhase::salvageFailedBlocks(FileHandle& file, const std::string& path,
                                     std::optional<TestFault>* fault)
{
    SectorChecker checker(m_pattern);
    for (const uint64_t block : m_failed) {
        if (m_done[block]) continue;
        // Marked before the retry, so the block counts as looked at even if every page fails
        // again.
        m_done[block] = true;
        SectorTally found;
        for (uint32_t at = 0; at < kCheckBlockBytes; at += kSalvageBytes) {
            const uint64_t offset = block * kCheckBlockBytes + at;
            m_setting.files.seek(file, offset);
            uint32_t doneBytes = 0;
            Errno error = m_setting.files.read(file, m_setting.buffer, kSalvageBytes, &doneBytes);
            // A short read reports no error of its own; giving it one keeps stale buffer contents
            // from being checked as data.
            if (error.ok() && doneBytes != kSalvageBytes) error = Errno(EIO);  // cut short
            if (error.ok()) {
                checker.check(m_setting.buffer, kSalvageBytes, m_firstByte + offset, found);
                continue;
            }
            found.add(SectorClass::Unreadable, m_firstByte + offset, kSectorsPerSalvage);
            if (!*fault) *fault = TestFault{"read", path, error};
        }
        m_tally->merge(found);
        m_map->add(m_firstByte + block * kCheckBlockBytes, found.counts());
    }
    m_failed.clear();
}

// Stops at the first gap: blocks done, done, missing, done give 2, since the read-back needs an
// unbroken run from the file's start.
uint64_t CheckPhase::donePrefix() const
{
    uint64_t blocks = 0;
    while (blocks < m_done.size() && m_done[blocks]) ++blocks;
    return blocks;
}

}  // namespace velmora
