// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "history/run_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <new>

#include "engine/platform/descriptor.h"
#include "engine/platform/error_text.h"
#include "output/card_chunk.h"
#include "output/json/json_values.h"
#include "output/json/latency_json.h"

namespace velmora {

namespace {

// Loads a run from a file or from bytes in memory, with limits on size and nesting. readRunFile
// reads the bytes with boundedBytes and hands them to runFileOf, which takes the JSON out of a PNG
// card and calls itself with it, so that both forms pass the same checks. The JSON is then parsed
// by shallowDocument and summarised. Each failure returns nullopt with its reason in `error`.
const std::string kTooLarge =
    "larger than " + std::to_string(kMaxRunFileBytes >> 20) + " MB, which no run's JSON is";
// A result card holds the JSON and its picture.
constexpr size_t kMaxReadBytes = kMaxRunFileBytes + kMaxCardPictureBytes;

// The file's bytes up to the limit, or nullopt with why not.
std::optional<std::string> boundedBytes(const std::string& path, std::string& error)
{
    // O_NOCTTY keeps a terminal opened by this path from becoming the process's controlling one.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    if (!file.valid() || ::fstat(file.fd(), &info) != 0) {
        error = "cannot read it: " + errorText(errno);
        return std::nullopt;
    }
    // A directory can be opened for reading and would fail only at the read, with a less helpful
    // reason.
    if (S_ISDIR(info.st_mode)) {
        error = "a directory, not a run's JSON file";
        return std::nullopt;
    }
    std::string bytes;
    char buffer[1 << 16];
    // Reads until the end instead of trusting the size from fstat, which says nothing useful for a
    // pipe.
    for (;;) {
        const ssize_t got = ::read(file.fd(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = "cannot read it: " + errorText(errno);
            return std::nullopt;
        }
        if (got == 0) return bytes;
        // Checked before appending, so `bytes` never grows past the limit. This is the larger
        // limit of a card, as the kind of file is not known yet.
        if (bytes.size() + static_cast<size_t>(got) > kMaxReadBytes) {
            error = kTooLarge;
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
}

// The document in `bytes`, the values nested past the limit dropped as they
// are read (the parser keeps its own stack, not the program's); `deepest`
// says how deep the text went.
Json shallowDocument(std::string_view bytes, int& deepest)
{
    const Json::parser_callback_t watch = [&deepest](int depth, Json::parse_event_t event, Json&) {
        if (event != Json::parse_event_t::object_start && event != Json::parse_event_t::array_start)
            return true;
        // The outermost value has depth 0, hence the + 1. With a limit of 64, a value at depth 63
        // is the last one kept; one at depth 64 is dropped and makes `deepest` 65.
        deepest = std::max(deepest, depth + 1);
        return depth < kMaxRunJsonDepth;
    };
    return Json::parse(bytes.begin(), bytes.end(), watch, false);
}

}  // namespace

std::optional<RunFile> runFileOf(std::string_view bytes, std::string& error)
{
    if (isPng(bytes)) {
        if (bytes.size() > kMaxReadBytes) {
            error = kTooLarge;
            return std::nullopt;
        }
        std::string why;
        const std::optional<std::string> json = runJsonOfCard(bytes, why);
        if (!json) {
            error = why;
            return std::nullopt;
        }
        return runFileOf(*json, error);
    }
    // Plain JSON has the smaller limit, and so has the JSON taken from a card.
    if (bytes.size() > kMaxRunFileBytes) {
        error = kTooLarge;
        return std::nullopt;
    }
    try {
        int deepest = 0;
        const Json json = shallowDocument(bytes, deepest);
        if (json.is_discarded()) {
            error = "not JSON";
            return std::nullopt;
        }
        // Needed because values past the limit were dropped without a parse error; the document
        // would otherwise pass with parts missing.
        if (deepest > kMaxRunJsonDepth) {
            error = "nested deeper than " + std::to_string(kMaxRunJsonDepth) +
                    " levels, which no run's JSON is";
            return std::nullopt;
        }
        std::optional<RunSummary> summary = summarizeRun(json, &error);
        if (!summary) return std::nullopt;
        return RunFile{std::move(*summary), latencyHistogramsOf(json)};
    } catch (const std::bad_alloc&) {
        error = "too large to read in the memory this process may use";
        return std::nullopt;
    }
}

std::optional<RunFile> readRunFile(const std::string& path, std::string& error)
{
    const std::optional<std::string> bytes = boundedBytes(path, error);
    if (!bytes) return std::nullopt;
    return runFileOf(*bytes, error);
}

}  // namespace velmora
