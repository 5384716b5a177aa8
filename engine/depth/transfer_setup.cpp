// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/depth/transfer_setup.h"

#include <algorithm>

#include "engine/platform/byte_units.h"
#include "engine/run/run_messages.h"
#include "engine/run/workspace.h"

namespace velmora {

std::optional<uint64_t> TransferSetup::chooseAmount(const WriteAmount& amount,
                                                    const std::string& test,
                                                    const std::string& purpose) const
{
    uint64_t bytes = 0;
    // An amount asked for outright is taken without regard to percentFree or mostBytes. When the
    // free space cannot be told either, bytes stays 0 and the checks below decide.
    if (amount.bytes) {
        bytes = *amount.bytes;
    } else if (const std::optional<uint64_t> usable =
                   usableFreeBytes(workspace().files(), workspace().workDirectoryPath())) {
        const uint32_t percent = std::min<uint32_t>(amount.percentFree, 100);
        // Dividing first keeps the product from overflowing and loses less than 100 bytes: 1050
        // free at 50 percent gives 500, not 525. At 100 percent the figure is used whole.
        bytes = std::min(percent == 100 ? *usable : *usable / 100 * percent, amount.mostBytes);
    }
    // Rounds down to whole MiB: 2.5 MiB becomes 2 MiB, and anything under one MiB becomes 0.
    bytes = bytes / kMiB * kMiB;
    // Room for at least one MiB is asked for, so an amount of 0 is checked too.
    std::optional<std::string> shortage =
        m_scope.spaceShortage(std::max(bytes, kMiB), "the " + mbText(bytes) + " " + purpose);
    // Reached when one MiB would fit but the amount still came to 0, as with percentFree 0; a run
    // never gets 0 bytes to write.
    if (!shortage && bytes == 0)
        shortage = "Not enough free space in " + m_scope.driveRoot() + " for a " + purpose;
    if (!shortage) return bytes;
    m_scope.end().failures.push_back(spaceRefusal(test, m_scope.driveRoot(), *shortage));
    return std::nullopt;
}

bool TransferSetup::makeEngine()
{
    Errno error;
    // A factory given to the constructor takes precedence, and m_choice is then not looked at.
    m_engine = m_factory ? m_factory->make(&error) : makeDepthEngine(m_choice, &error);
    if (m_engine) return true;
    m_scope.fail("", error, "Cannot start the queue-depth engine");
    return false;
}

bool TransferSetup::makeBuffer(uint64_t bytes)
{
    m_buffer = workspace().files().allocatePages(bytes);
    if (!m_buffer.empty()) return true;
    m_scope.fail("", m_buffer.error(),
                 "Cannot allocate the " + mbText(bytes) + " transfer buffers");
    return false;
}

bool TransferSetup::openWorkFile()
{
    const std::string& path = workFilePath();
    if (const Errno error = workspace().createWorkFile(); !error.ok()) {
        m_scope.fail(path, error, "Cannot create the work file " + path);
        return false;
    }
    // Set between creating and opening, so that removeWorkFile() deletes the file even when the
    // open below fails, and deletes nothing when the creation failed.
    m_created = true;
    m_scope.noteWorkFileBlocks();
    m_file = workspace().files().open(path, Access::ReadWrite, Disposition::OpenExisting, true);
    if (m_file.valid()) return true;
    m_scope.fail(path, m_file.error(), "Cannot open the work file " + path);
    return false;
}

bool TransferSetup::flushWorkFile()
{
    // Writes may report success before the data reaches the drive, so a failed flush is reported
    // in the same words as a failed write.
    const Errno error = workspace().files().flush(m_file);
    if (error.ok()) return true;
    writeFailed(error);
    return false;
}

void TransferSetup::writeFailed(Errno error) const
{
    m_scope.fail(workFilePath(), error, "Cannot write the work file " + workFilePath());
}

void TransferSetup::removeWorkFile()
{
    m_file.close();  // every transfer has ended: the engines return only then
    // A work file left behind fails the directory's removal.
    if (m_created) (void)workspace().deleteWorkFile();
}

}  // namespace velmora
