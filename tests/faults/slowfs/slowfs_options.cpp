// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "slowfs_options.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>
#include <sstream>

namespace velmora::slowfs {

namespace {

const std::set<std::string> kOperations = {"getattr",   "mkdir",  "unlink",  "rmdir",   "open",
                                           "create",    "read",   "write",   "fsync",   "truncate",
                                           "fallocate", "statfs", "opendir", "readdir", "release"};

// A count of milliseconds up to ten minutes; -2 when the text is not one.
int Milliseconds(const std::string& text)
{
    char* end = nullptr;
    const long ms = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || ms < 0 || ms > 600000) return -2;
    return static_cast<int>(ms);
}

// One OP or OP=MS of the --slow list; "" or what is wrong with it.
std::string AddSlow(const std::string& item, Options* options)
{
    const size_t equals = item.find('=');
    const std::string name = item.substr(0, equals);
    if (kOperations.count(name) == 0) return "unknown operation '" + name + "' for --slow";
    const int ms = equals == std::string::npos ? -1 : Milliseconds(item.substr(equals + 1));
    if (ms == -2) return "bad delay in --slow " + item;
    options->slow[name] = ms;
    return "";
}

// A count of bytes, with K or M for KiB or MiB; false when the text is not one.
bool Bytes(const std::string& text, uint64_t* bytes)
{
    char* end = nullptr;
    const unsigned long long count = std::strtoull(text.c_str(), &end, 10);
    const std::string unit = end;
    const int shift = unit.empty() ? 0 : unit == "K" ? 10 : unit == "M" ? 20 : -1;
    if (end == text.c_str() || text[0] == '-' || shift < 0 || count > (uint64_t{1} << 40))
        return false;
    *bytes = count << shift;
    return true;
}

// An errno by its name or number; 0 when the text is neither.
int ErrorNumber(const std::string& text)
{
    static const std::map<std::string, int> kNames = {
        {"EIO", EIO}, {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT}, {"EFBIG", EFBIG}, {"EROFS", EROFS}};
    if (const auto named = kNames.find(text); named != kNames.end()) return named->second;
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    const bool whole = !text.empty() && *end == '\0';
    return whole && number > 0 && number < 4096 ? static_cast<int>(number) : 0;
}

// One OP=ERRNO[@BYTES] of the --fail list; "" or what is wrong with it.
std::string AddFailure(const std::string& item, Options* options)
{
    const size_t equals = item.find('=');
    const size_t at = item.find('@');
    const std::string name = item.substr(0, equals);
    if (name != "read" && name != "write") return "--fail takes read or write, not '" + name + "'";
    Failure failure;
    if (equals != std::string::npos)
        failure.error = ErrorNumber(item.substr(equals + 1, at - std::min(at, equals + 1)));
    if (failure.error == 0) return "bad errno in --fail " + item;
    if (at != std::string::npos && !Bytes(item.substr(at + 1), &failure.afterBytes))
        return "bad byte count in --fail " + item;
    options->fail[name] = failure;
    return "";
}

// write=MBPS@BYTES; "" or what is wrong with it.
std::string SetPace(const std::string& item, Options* options)
{
    const size_t at = item.find('@');
    if (!item.starts_with("write=") || at == std::string::npos)
        return "--pace takes write=MBPS@BYTES, not " + item;
    char* end = nullptr;
    const std::string rate = item.substr(6, at - 6);
    const double mbps = std::strtod(rate.c_str(), &end);
    if (rate.empty() || *end != '\0' || !(mbps > 0)) return "bad rate in --pace " + item;
    if (!Bytes(item.substr(at + 1), &options->writePace.afterBytes))
        return "bad byte count in --pace " + item;
    options->writePace.bytesPerSecond = mbps * 1e6;
    return "";
}

// One LIE=VALUE of the --lie list; "" or what is wrong with it.
std::string AddLie(const std::string& item, Options* options)
{
    const size_t equals = item.find('=');
    const std::string name = item.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : item.substr(equals + 1);
    uint64_t count = 0;
    if (!Bytes(value, &count) || count == 0) return "bad value in --lie " + item;
    Lies& lies = options->lies;
    if (name == "wrap" || name == "limbo") {
        if (count % 4096 != 0) return "--lie " + item + ": not a multiple of 4 KiB";
        (name == "wrap" ? lies.wrapBytes : lies.limboBytes) = count;
    } else if (name == "flip") {
        lies.flipEvery = count;
    } else if (name == "cache") {
        lies.cacheBytes = count << 20;
    } else {
        return "--lie takes wrap, limbo, flip or cache, not '" + name + "'";
    }
    return "";
}

// Each item of a comma-separated list through add; "" or the first problem.
std::string AddEach(const std::string& list, Options* options,
                    std::string (*add)(const std::string&, Options*))
{
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
        const std::string problem = add(item, options);
        if (!problem.empty()) return problem;
    }
    return "";
}

}  // namespace

int Options::DelayOf(const std::string& operation) const
{
    const auto found = slow.find(operation);
    if (found == slow.end()) return 0;
    return found->second < 0 ? delayMs : found->second;
}

std::string ParseOptions(const std::vector<std::string>& args, Options* options)
{
    std::vector<std::string> paths;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        std::string problem;
        if (arg == "--delay-ms" && hasValue) {
            options->delayMs = Milliseconds(args[++i]);
            if (options->delayMs < 0) problem = "bad --delay-ms " + args[i];
        } else if (arg == "--slow" && hasValue) {
            problem = AddEach(args[++i], options, AddSlow);
        } else if (arg == "--fail" && hasValue) {
            problem = AddEach(args[++i], options, AddFailure);
        } else if (arg == "--pace" && hasValue) {
            problem = SetPace(args[++i], options);
        } else if (arg == "--lie" && hasValue) {
            problem = AddEach(args[++i], options, AddLie);
        } else if (arg == "--device" && hasValue) {
            options->device = args[++i];
        } else if (arg == "--fail-delay-ms" && hasValue) {
            options->failDelayMs = Milliseconds(args[++i]);
            if (options->failDelayMs < 0) problem = "bad --fail-delay-ms " + args[i];
        } else if (arg.starts_with("-")) {
            problem = "unknown option " + arg;
        } else {
            paths.push_back(arg);
        }
        if (!problem.empty()) return problem;
    }
    if (paths.size() != 2) return "want BASE and MOUNTPOINT";
    if (options->lies.Any() && options->device.empty()) return "--lie wants --device FILE";
    options->base = paths[0];
    options->mountPoint = paths[1];
    return "";
}

}  // namespace velmora::slowfs
