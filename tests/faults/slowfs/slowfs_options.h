// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// slowfs's command line:
//
//   slowfs [--delay-ms N] [--slow OP[=MS],...] [--fail OP=ERRNO[@BYTES],...]
//          [--fail-delay-ms N] [--pace write=MBPS@BYTES]
//          [--lie LIE,... --device FILE] BASE MOUNTPOINT
//
// Each operation named after --slow waits MS milliseconds before it is
// carried out, or N (default 1000) when no MS is given. Reads or writes named
// after --fail are carried out until BYTES of them (a count, or with K or M)
// have passed, 0 by default; from then on each fails with ERRNO, after
// waiting --fail-delay-ms, as a dying disk does. Reads or writes named
// after --pace go at a pace once BYTES of them have passed: MBPS (10^6 bytes
// a second), as a drive whose write cache has run out does; FROM>TO/Ss, from
// FROM falling (or rising) evenly to TO over S seconds and at TO after, as a
// drive settling into its steady state does; or A~B/Ss, at A and at B by
// turns for S seconds each, as a drive that never settles does. The seconds
// count from the first request paced. --lie makes the file system lie about
// its data as fake drives do (lying_device.h), keeping the files' data in
// the device FILE, outside BASE, and their places in FILE.map.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velmora::slowfs {

inline constexpr char kUsage[] =
    "usage: slowfs [--delay-ms N] [--slow OP[=MS],...] [--fail OP=ERRNO[@BYTES],...]\n"
    "              [--fail-delay-ms N] [--pace OP=RATE@BYTES,...]\n"
    "              [--lie LIE,... --device FILE] BASE MOUNTPOINT\n"
    "  --slow       each request OP waits MS milliseconds, or N (--delay-ms, default 1000)\n"
    "  --fail       once BYTES (a count, or with K or M; default 0) of OP have passed, each\n"
    "               request OP fails with ERRNO (EIO, ENOSPC, EDQUOT, EFBIG, EROFS or a number)\n"
    "               after waiting N milliseconds (--fail-delay-ms, default 0); OP: read, write\n"
    "  --pace       once BYTES of OP (read, write) have passed, each request OP waits\n"
    "               until the pace allows it: RATE is MBPS (10^6 bytes a second),\n"
    "               FROM>TO/Ss (FROM to TO evenly over S seconds, then TO) or\n"
    "               A~B/Ss (A and B by turns, S seconds each)\n"
    "  --lie        the data lies as fake drives do, kept in FILE (and FILE.map):\n"
    "               wrap=SIZE   offsets of the data past SIZE alias back to its start\n"
    "               limbo=SIZE  writes past SIZE vanish, reads there give zeros\n"
    "               flip=K      one bit flipped in one sector of every K\n"
    "               cache=MIB   the last MIB MiB written are kept in memory only and\n"
    "                           lost at unmount\n"
    "               (SIZE in bytes, with K or M, a multiple of 4 KiB; statfs shows the\n"
    "               base's room as if every byte written were kept)\n"
    "operations: getattr mkdir unlink rmdir open create read write fsync truncate\n"
    "            fallocate statfs opendir readdir release\n";

// When the requests of one kind begin to fail, and how.
struct Failure {
    int error = 0;            // the errno they fail with
    uint64_t afterBytes = 0;  // the bytes of them carried out first
};

// How reads or writes slow down once enough of them have passed.
struct Pace {
    enum class Shape { Even, Ramp, Turns };
    Shape shape = Shape::Even;
    double bytesPerSecond = 0;       // 0: no pace; a ramp's or the turns' first rate
    double otherBytesPerSecond = 0;  // a ramp's or the turns' second rate
    double seconds = 0;              // of the ramp, or of each turn
    uint64_t afterBytes = 0;

    // The rate this long after the first paced request.
    double rateAt(double elapsedSeconds) const;
};

// How the data lies (0: not so).
struct Lies {
    uint64_t wrapBytes = 0;
    uint64_t limboBytes = 0;
    uint64_t flipEvery = 0;
    uint64_t cacheBytes = 0;

    bool Any() const { return wrapBytes || limboBytes || flipEvery || cacheBytes; }
};

struct Options {
    int delayMs = 1000;
    std::map<std::string, int> slow;      // operation -> its own delay, -1 for delayMs
    std::map<std::string, Failure> fail;  // "read" or "write" -> its failure
    int failDelayMs = 0;
    std::map<std::string, Pace> pace;  // "read" or "write" -> its pace
    Lies lies;
    std::string device;  // with lies: where the data is kept
    std::string base;
    std::string mountPoint;

    // How long the operation waits; 0 when it is not a slow one.
    int DelayOf(const std::string& operation) const;
};

// Reads argv into *options; "" when it is right, else what is wrong with it.
std::string ParseOptions(const std::vector<std::string>& args, Options* options);

}  // namespace velmora::slowfs
