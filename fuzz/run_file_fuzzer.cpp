// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// libFuzzer target: any bytes as a run's JSON file given to --compare, read
// into a run or refused with a reason. A run read holds only figures and
// histograms a run can make, and none of its texts, escaped as the runner
// shows them, holds a byte a terminal would act on.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/platform/printable_text.h"
#include "history/history_text.h"
#include "history/run_file.h"
#include "history/run_limits.h"

namespace {

using velmora::RunFile;

void require(bool holds)
{
    if (!holds) std::abort();
}

// Valid UTF-8 without a control, C0 or C1, a bidirectional control or a
// line separator.
void requireShowable(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const size_t length = velmora::utf8SequenceLength(text, i, &c);
        require(length > 0);
        require(c >= 0x20 && !(c >= 0x7f && c <= 0x9f));
        require(c != 0x061c && c != 0x200e && c != 0x200f);
        require(!(c >= 0x2028 && c <= 0x202e) && !(c >= 0x2066 && c <= 0x2069));
        i += length;
    }
}

void checkRun(const RunFile& file)
{
    const velmora::RunSummary& run = file.summary;
    require(run.kind == "classic" || run.kind == "depth" || run.kind == "sustained");
    for (const velmora::RunFigure& f : run.figures) require(!velmora::implausibleFigure(f));
    for (const auto& [test, histogram] : file.latency) {
        require(histogram.count() <= velmora::kMaxTransfers);
        require(histogram.maxNs() <= velmora::kMaxLatencyNs);
    }
    requireShowable(velmora::headlineText(run));
    for (const std::string* text : {&run.hostName, &run.startedAt, &run.storage.description,
                                    &run.comparisonKey, &run.drive, &run.settings}) {
        const std::string shown = velmora::withControlsEscaped(*text);
        requireShowable(shown);
        require(velmora::withControlsEscaped(shown) == shown);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<RunFile> file = velmora::runFileOf(bytes, error);
    if (!file) {
        require(!error.empty());
        requireShowable(velmora::withControlsEscaped(error));
        return 0;
    }
    checkRun(*file);
    return 0;
}
