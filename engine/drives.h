#pragma once
// The drive list on Linux: one item per mounted file system a user would call
// a drive, read from /proc/self/mountinfo.

#include <string>

namespace velmora {

// The drive root of a list item: its text without the " (kind)" suffix;
// "/home/ann (Hard Disk)" gives "/home/ann". Used by the run, the report and
// the default selection alike.
std::string DriveRootOfItem(const std::string& itemText);

}  // namespace velmora
