#pragma once
// The runner's command line: what it asks for, or why it is a usage error.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct CliOptions {
    std::optional<std::string> drive;  // --drive as given; none: the default drive
    uint32_t sizeMb = 0;
    std::string sizeText;              // the size list's text, "100MB"
    uint32_t copySizeBytes = 0;
    std::string copySizeText;          // "1MB"
    uint32_t mask = 0;
    bool unitsOpsPerMin = true;
    bool json = false;
    bool listDrives = false;
    bool removeLeftovers = false;
    bool help = false;
};

struct ParsedOptions {
    std::optional<CliOptions> options;
    std::string error;  // set when options is empty
};

// args excludes the program name. Both "--size 10" and "--size=10" are taken;
// a later option overrides an earlier one.
ParsedOptions ParseCliOptions(const std::vector<std::string>& args);

std::string UsageText();

}  // namespace velmora
