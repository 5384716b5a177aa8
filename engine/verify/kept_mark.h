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
//   mount 412
//
// ("mount" is left out where the system tells no mount ID.)

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

struct KeptMark {
    uint64_t seed = 0;
    uint64_t fileBytes = 0;
    std::optional<uint64_t> mountId;
};

std::string keptMarkText(const KeptMark& mark);
// nullopt when the text is not a mark as keptMarkText writes it.
std::optional<KeptMark> parseKeptMark(const std::string& text);

// The ID of the mount that holds path (statx's STATX_MNT_ID): a drive
// unplugged and plugged in again is a new mount. nullopt where the system
// does not tell.
std::optional<uint64_t> mountIdOf(const std::string& path);

}  // namespace velmora
