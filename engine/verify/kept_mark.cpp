// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/verify/kept_mark.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

#include "engine/platform/byte_units.h"
#include "engine/verify/sector_pattern.h"

// Linux 6.8's; the C library's headers may be older than the kernel.
#ifndef STATX_MNT_ID_UNIQUE
#define STATX_MNT_ID_UNIQUE 0x00004000U
#endif

namespace velmora {

namespace {

// Writes and parses the text that marks kept files, rebuilds its contents from the files
// themselves when the text is gone, and looks up the mount a path lies on. keptMarkText and
// parseKeptMark must change together, because the parser refuses any line name it does not know.
// keptMarkFromFiles gives the same KeptMark but leaves the mount unset.
constexpr char kFirstLine[] = "VELMORA capacity check, kept to be verified";

// A whole number of the text in the given base; nullopt for anything else.
std::optional<uint64_t> number(const std::string& text, int base)
{
    // Twenty characters are enough for the largest 64-bit value, 18446744073709551615.
    if (text.empty() || text.size() > 20) return std::nullopt;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, base);
    // strtoull accepts a sign and would turn "-1" into the largest value, so signs are refused.
    // Checking end refuses trailing characters such as those in "12x".
    if (*end != '\0' || text[0] == '-' || text[0] == '+') return std::nullopt;
    return static_cast<uint64_t>(value);
}

}  // namespace

std::string keptMarkText(const KeptMark& mark)
{
    char seed[32];
    // Always sixteen hexadecimal digits with leading zeros: a seed of 16 is written
    // 0000000000000010, and parseKeptMark reads it back in base 16.
    std::snprintf(seed, sizeof seed, "%016" PRIX64, mark.seed);
    std::string text = std::string(kFirstLine) + "\nseed " + seed + "\nfile-bytes " +
                       std::to_string(mark.fileBytes) + "\n";
    if (mark.mount)
        text += (mark.mount->unique ? "mount-unique " : "mount ") + std::to_string(mark.mount->id) +
                "\n";
    return text;
}

std::optional<KeptMark> parseKeptMark(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != kFirstLine) return std::nullopt;
    KeptMark mark;
    bool seed = false;
    bool fileBytes = false;
    while (std::getline(lines, line)) {
        const size_t space = line.find(' ');
        const std::string name = line.substr(0, space);
        // A line without a space gets an empty value, which number refuses, so a blank or cut-off
        // line rejects the whole mark.
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        const std::optional<uint64_t> parsed = number(value, name == "seed" ? 16 : 10);
        if (!parsed) return std::nullopt;
        if (name == "seed") {
            mark.seed = *parsed;
            seed = true;
        } else if (name == "file-bytes") {
            mark.fileBytes = *parsed;
            // A size of zero counts as missing, so the check after the loop rejects the mark.
            fileBytes = *parsed > 0;
        } else if (name == "mount" || name == "mount-unique") {
            mark.mount = MountId{*parsed, name == "mount-unique"};
        } else {
            return std::nullopt;
        }
    }
    // The seed and the size are required; the mount is optional, as keptMarkText leaves it out
    // when it is unknown.
    if (!seed || !fileBytes) return std::nullopt;
    return mark;
}

std::optional<KeptMark> keptMarkFromFiles(FileOps& files, const std::string& firstFile, bool more)
{
    FileHandle file = files.open(firstFile, Access::Read, Disposition::OpenExisting, false);
    if (!file.valid()) return std::nullopt;
    std::vector<unsigned char> data(kMiB);
    uint32_t doneBytes = 0;
    if (!files.read(file, data.data(), static_cast<uint32_t>(data.size()), &doneBytes).ok())
        return std::nullopt;
    // The seed most whole sectors have: a stray sector of an earlier run does not decide.
    std::map<uint64_t, uint64_t> wholeBySeed;
    std::optional<SectorPattern> pattern;
    // Looks only at sectors that were read in full, so a file shorter than the buffer is still
    // usable.
    for (size_t at = 0; at + kSectorBytes <= doneBytes; at += kSectorBytes) {
        const uint64_t seed = SectorPattern::word(data.data() + at, 1);
        // Neighbouring sectors mostly share a seed, so the pattern is rebuilt only when the seed
        // changes.
        if (!pattern || pattern->seed() != seed) pattern.emplace(seed);
        if (pattern->whole(data.data() + at)) ++wholeBySeed[seed];
    }
    if (wholeBySeed.empty()) return std::nullopt;
    KeptMark mark;
    // With 2,000 whole sectors for one seed and 3 for another, the first is chosen. On a tie the
    // smaller seed wins, because the map is sorted and max_element returns the first maximum.
    mark.seed = std::max_element(wholeBySeed.begin(), wholeBySeed.end(), [](auto& a, auto& b) {
                    return a.second < b.second;
                })->first;
    uint64_t bytes = 0;
    (void)files.sizeOf(file, &bytes);
    // A lone file is also the last and may be short, so its size is raised to at least 1 MiB:
    // 300,000 bytes become 1,048,576.
    mark.fileBytes = more ? bytes : std::max(bytes, kMiB);
    return mark;
}

std::optional<MountId> mountIdOf(const std::string& path)
{
    for (const unsigned mask : {STATX_MNT_ID_UNIQUE, STATX_MNT_ID}) {
        struct statx info {};
        if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, mask, &info) != 0)
            return std::nullopt;
        // A kernel that does not know the requested bit leaves it out of stx_mask without failing,
        // and the loop then tries the older ID. The kind is stored with the number because MountId
        // compares both, so IDs of different kinds are never equal.
        if (info.stx_mask & mask) return MountId{info.stx_mnt_id, mask == STATX_MNT_ID_UNIQUE};
    }
    return std::nullopt;
}

}  // namespace velmora
