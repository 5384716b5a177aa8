// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "slowfs_options.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

namespace velmora::slowfs {

namespace {

// Turns the command line into an Options and later answers from it how long a request waits and
// how fast it may go. ParseOptions walks the arguments once and gives each comma list to AddEach,
// which runs one Add function per item; these check the item with the small number parsers and
// store it. A problem comes back as a non-empty string and ends the parsing, with what was stored
// before it left in place. The names here must match those the request handlers give to Delay, as
// a name missing here cannot be slowed.
const std::set<std::string> kOperations = {"getattr",   "mkdir",  "unlink",  "rmdir",   "open",
                                           "create",    "read",   "write",   "fsync",   "truncate",
                                           "fallocate", "statfs", "opendir", "readdir", "release"};

// A count of milliseconds up to ten minutes; -2 when the text is not one.
int Milliseconds(const std::string& text)
{
    char* end = nullptr;
    const long ms = std::strtol(text.c_str(), &end, 10);
    // Text left after the digits fails, so 5s is refused, and a number too big for long comes back
    // as LONG_MAX and fails the range test. The failure value is -2 because -1 already stands for
    // the default delay in Options::slow.
    if (text.empty() || *end != '\0' || ms < 0 || ms > 600000) return -2;
    return static_cast<int>(ms);
}

// One OP or OP=MS of the --slow list; "" or what is wrong with it.
std::string AddSlow(const std::string& item, Options* options)
{
    const size_t equals = item.find('=');
    const std::string name = item.substr(0, equals);
    if (kOperations.count(name) == 0) return "unknown operation '" + name + "' for --slow";
    // A bare OP stores -1, which DelayOf turns into --delay-ms. A typed unlink=-1 cannot pass for
    // it, as Milliseconds refuses negative numbers.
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
    // The unit is whatever follows the digits: 64M gives count 64 and shift 20, so 67108864 bytes.
    // Other tails, such as k or MB, give -1.
    const int shift = unit.empty() ? 0 : unit == "K" ? 10 : unit == "M" ? 20 : -1;
    // Without the first test, K alone would pass as 0. The limit is on the count before the shift:
    // 2^40 shifted by 20 is 2^60, which still fits in 64 bits.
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
    // A name outside the table stops strtol at its first letter and so gives 0, which AddFailure
    // takes as a bad errno.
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
    // In read=EIO@4K, equals is 4 and at is 8, so 3 characters are cut out. With no @, at is npos
    // and the length runs to the end of the item. A bare read skips this and is refused below, as
    // error is still 0.
    if (equals != std::string::npos)
        failure.error = ErrorNumber(item.substr(equals + 1, at - std::min(at, equals + 1)));
    if (failure.error == 0) return "bad errno in --fail " + item;
    if (at != std::string::npos && !Bytes(item.substr(at + 1), &failure.afterBytes))
        return "bad byte count in --fail " + item;
    options->fail[name] = failure;
    return "";
}

// A positive number that is the whole of text, with `suffix` after it allowed.
bool Positive(std::string text, const char* suffix, double* value)
{
    // An empty suffix matches every text and cuts nothing; with "s", both 60 and 60s are read as
    // 60.
    if (text.ends_with(suffix)) text.resize(text.size() - std::strlen(suffix));
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && *value > 0;
}

// MBPS, FROM>TO/Ss or A~B/Ss into pace; false when the text is none of them.
bool Rate(const std::string& text, Pace* pace)
{
    const size_t mark = text.find_first_of(">~");
    if (mark == std::string::npos) {
        if (!Positive(text, "", &pace->bytesPerSecond)) return false;
        pace->bytesPerSecond *= 1e6;
        return true;
    }
    // In 500>100/60s, mark is 3 and slash is 7, giving 500, 100 and 60s. A false return can leave
    // pace half filled; AddPace then drops its local copy.
    const size_t slash = text.find('/', mark);
    if (slash == std::string::npos) return false;
    pace->shape = text[mark] == '>' ? Pace::Shape::Ramp : Pace::Shape::Turns;
    if (!Positive(text.substr(0, mark), "", &pace->bytesPerSecond) ||
        !Positive(text.substr(mark + 1, slash - mark - 1), "", &pace->otherBytesPerSecond) ||
        !Positive(text.substr(slash + 1), "s", &pace->seconds))
        return false;
    pace->bytesPerSecond *= 1e6;
    pace->otherBytesPerSecond *= 1e6;
    return true;
}

// One OP=RATE@BYTES of the --pace list; "" or what is wrong with it.
std::string AddPace(const std::string& item, Options* options)
{
    const size_t equals = item.find('=');
    const size_t at = item.find('@');
    const std::string name = item.substr(0, equals);
    // The cuts below need both marks, in this order, so unlike in --fail the byte count cannot be
    // left out, though it may be 0.
    if ((name != "read" && name != "write") || equals == std::string::npos ||
        at == std::string::npos || at < equals)
        return "--pace takes read or write=RATE@BYTES, not " + item;
    Pace pace;
    if (!Rate(item.substr(equals + 1, at - equals - 1), &pace)) return "bad rate in --pace " + item;
    if (!Bytes(item.substr(at + 1), &pace.afterBytes)) return "bad byte count in --pace " + item;
    options->pace[name] = pace;
    return "";
}

// One LIE=VALUE of the --lie list; "" or what is wrong with it.
std::string AddLie(const std::string& item, Options* options)
{
    const size_t equals = item.find('=');
    const std::string name = item.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : item.substr(equals + 1);
    uint64_t count = 0;
    // Zero is refused because in Lies it means that the lie is off.
    if (!Bytes(value, &count) || count == 0) return "bad value in --lie " + item;
    Lies& lies = options->lies;
    if (name == "wrap" || name == "limbo") {
        // The device keeps its data in 4 KiB blocks, so the boundary must fall between two of
        // them: 12K passes, 10K leaves 2048 over and is refused.
        if (count % 4096 != 0) return "--lie " + item + ": not a multiple of 4 KiB";
        (name == "wrap" ? lies.wrapBytes : lies.limboBytes) = count;
    } else if (name == "flip") {
        lies.flipEvery = count;
    } else if (name == "cache") {
        // This value counts MiB, not bytes: cache=64 becomes 67108864.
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
    // An empty item between two commas reaches add and is refused there; a comma at the end gives
    // no further item.
    for (std::string item; std::getline(items, item, ',');) {
        const std::string problem = add(item, options);
        if (!problem.empty()) return problem;
    }
    return "";
}

}  // namespace

double Pace::rateAt(double elapsedSeconds) const
{
    switch (shape) {
    case Shape::Even: return bytesPerSecond;
    case Shape::Ramp:
        if (elapsedSeconds >= seconds) return otherBytesPerSecond;
        // From 500 to 100 over 60 seconds, the rate after 15 seconds is 500 - 400 * 15 / 60 = 400.
        // Without the test above, the line would fall below zero after 75 seconds.
        return bytesPerSecond + (otherBytesPerSecond - bytesPerSecond) * elapsedSeconds / seconds;
    case Shape::Turns:
        // The count of finished turns picks the rate: with turns of 10 seconds, 15 gives 1 and the
        // second rate, 25 gives 2 and the first again.
        return static_cast<uint64_t>(elapsedSeconds / seconds) % 2 ? otherBytesPerSecond
                                                                   : bytesPerSecond;
    }
    return bytesPerSecond;
}

int Options::DelayOf(const std::string& operation) const
{
    const auto found = slow.find(operation);
    if (found == slow.end()) return 0;
    // The default is looked up only now, so --delay-ms may stand before or after --slow.
    return found->second < 0 ? delayMs : found->second;
}

std::string ParseOptions(const std::vector<std::string>& args, Options* options)
{
    std::vector<std::string> paths;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option standing last without its value skips its own branch and is reported as
        // unknown.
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
            problem = AddEach(args[++i], options, AddPace);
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
    // This waits until the loop is done, as --device may come after --lie.
    if (options->lies.Any() && options->device.empty()) return "--lie wants --device FILE";
    options->base = paths[0];
    options->mountPoint = paths[1];
    return "";
}

}  // namespace velmora::slowfs
