// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What a run that keeps transfers in flight (the queue-depth tests, the
// sustained write, the capacity check) chooses and makes before its first
// transfer and removes after its last: how much to write, the engine, the
// page buffers and the work file, opened for unbuffered I/O where the file
// system allows it. Each step that fails is the run's failure, in the words
// every such run uses.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/depth/depth_engine.h"
#include "engine/platform/platform_file.h"
#include "engine/run/run_frame.h"

namespace velmora {

// What to write, as the run's settings ask for it.
struct WriteAmount {
    std::optional<uint64_t> bytes;  // asked for; none: a share of the free space
    uint32_t percentFree = 100;     // of the free space above the reserve
    uint64_t mostBytes = UINT64_MAX;
};

class TransferSetup {
public:
    // factory: where the transfers are made (tests); nullptr: the engine `choice` gives.
    TransferSetup(const RunScope& scope, DepthEngineChoice choice, DepthEngineFactory* factory)
        : m_scope(scope), m_choice(choice), m_factory(factory)
    {
    }

    // The bytes to write in whole MiB, or nullopt when the drive has no room
    // for them: then the run's failures have the refusal, under test, for
    // "the N MB " + purpose ("the 500 MB sustained write").
    std::optional<uint64_t> chooseAmount(const WriteAmount& amount, const std::string& test,
                                         const std::string& purpose) const;
    bool makeEngine();
    bool makeBuffer(uint64_t bytes);
    // Creates the work file and opens it for reading and writing.
    bool openWorkFile();
    // What the work file's writes left in memory reaches the drive.
    bool flushWorkFile();
    // A write of the work file failed.
    void writeFailed(Errno error) const;
    // Closes the work file once every transfer has ended, and deletes it if
    // it was made.
    void removeWorkFile();

    DepthEngine& engine() const { return *m_engine; }
    const PageBuffer& buffer() const { return m_buffer; }
    FileHandle& file() { return m_file; }
    Workspace& workspace() const { return m_scope.workspace(); }
    const std::string& workFilePath() const { return m_scope.workspace().workFilePath(); }

private:
    const RunScope& m_scope;
    const DepthEngineChoice m_choice;
    DepthEngineFactory* const m_factory;
    std::unique_ptr<DepthEngine> m_engine;
    PageBuffer m_buffer;
    FileHandle m_file;
    bool m_created = false;
};

}  // namespace velmora
