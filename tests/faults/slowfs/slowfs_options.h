#pragma once
// slowfs's command line:
//
//   slowfs [--delay-ms N] [--slow OP[=MS],OP[=MS],...] BASE MOUNTPOINT
//
// Each operation named after --slow waits MS milliseconds before it is
// carried out, or N (default 1000) when no MS is given.

#include <map>
#include <string>
#include <vector>

namespace velmora::slowfs {

inline constexpr char kUsage[] =
    "usage: slowfs [--delay-ms N] [--slow OP[=MS],OP[=MS],...] BASE MOUNTPOINT\n"
    "operations: getattr mkdir unlink rmdir open create read write fsync truncate\n"
    "            fallocate statfs opendir readdir release\n";

struct Options {
    int delayMs = 1000;
    std::map<std::string, int> slow;  // operation -> its own delay, -1 for delayMs
    std::string base;
    std::string mountPoint;

    // How long the operation waits; 0 when it is not a slow one.
    int DelayOf(const std::string& operation) const;
};

// Reads argv into *options; "" when it is right, else what is wrong with it.
std::string ParseOptions(const std::vector<std::string>& args, Options* options);

}  // namespace velmora::slowfs
