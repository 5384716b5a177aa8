// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The small file in a kept capacity check's work directory (kKeptMarkName)
// that marks its files as left on purpose and says how to read them back:
// the run's seed, the size of its files and the mount they were written
// on, so the read-back can tell whether the drive was mounted anew since.
//
//   VELMORA capacity check, kept to be verified
//   seed 0123456789ABCDEF
//   file-bytes 1073741824
//   mount-unique 2147483731
//
// "mount-unique" is the mount's ID that no later mount takes (Linux 6.8);
// "mount N" the older ID, which a new mount can take again once the old one
// is gone; neither where the system tells none.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/platform_file.h"

namespace velmora {

// Which mount a path lies on.
struct MountId {
    uint64_t id = 0;
    bool unique = false;  // no other mount, later or earlier, had it
    friend bool operator==(const MountId&, const MountId&) = default;
};

struct KeptMark {
    uint64_t seed = 0;
    uint64_t fileBytes = 0;
    std::optional<MountId> mount;
};

std::string keptMarkText(const KeptMark& mark);
// nullopt when the text is not a mark as keptMarkText writes it.
std::optional<KeptMark> parseKeptMark(const std::string& text);

// The mark as the kept files tell it, for files whose mark the drive lost (a
// fake that wraps writes the files over it): the seed is word 1 of any
// sector that is whole by it, found in the first MiB of the first file; the
// files' size is the first one's where `more` follow it (all but the last
// are whole). nullopt when that MiB holds no whole sector. The mount they
// were written on is not known.
std::optional<KeptMark> keptMarkFromFiles(FileOps& files, const std::string& firstFile, bool more);

// The mount that holds path (statx's STATX_MNT_ID_UNIQUE, else
// STATX_MNT_ID): a drive unplugged and plugged in again is a new mount.
// nullopt where the system does not tell.
std::optional<MountId> mountIdOf(const std::string& path);

}  // namespace velmora
