#include "slowfs_options.h"

#include <cstdlib>
#include <set>
#include <sstream>

namespace velmora::slowfs {

namespace {

const std::set<std::string> kOperations = {
    "getattr", "mkdir",     "unlink", "rmdir",   "open",    "create",  "read",   "write",
    "fsync",   "truncate",  "fallocate", "statfs", "opendir", "readdir", "release"};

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

std::string AddSlowList(const std::string& list, Options* options)
{
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
        const std::string problem = AddSlow(item, options);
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
            problem = AddSlowList(args[++i], options);
        } else if (arg.starts_with("-")) {
            problem = "unknown option " + arg;
        } else {
            paths.push_back(arg);
        }
        if (!problem.empty()) return problem;
    }
    if (paths.size() != 2) return "want BASE and MOUNTPOINT";
    options->base = paths[0];
    options->mountPoint = paths[1];
    return "";
}

}  // namespace velmora::slowfs
