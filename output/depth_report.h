// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The plain-text report of the queue-depth window: a header naming the run's
// drive, size, seconds, engine, buffer memory, seed and date, then one line per test
// with its throughput, rate and completion latencies. Plain C++, like the
// classic report.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/depth/depth_run.h"

namespace velmora {

struct DepthReportLine {
    std::string test;                     // "RND4K Q32T1 Read"
    std::optional<DepthFigures> figures;  // none: not measured yet
    CacheJudgement cache{};               // said below the table unless bypassed
    std::vector<DepthFigures>
        runs{};  // each run's, when measured more than once: their MB/s range shown
};

// What the run measured with. Empty texts are left empty.
struct DepthReportHeader {
    std::string driveRoot;     // the drive's root path
    std::string sizeText;      // "1000MB"
    std::string secondsText;   // "5 s"
    std::string engine;        // "io_uring"
    std::string bufferMemory;  // "huge pages, 8 MiB"
    std::string seed;          // of the random offsets and data: "4242"
    std::string date;          // "2026-05-04 13:02:11"
    std::string storage{};     // what lies under the drive: "ext4 on vda (virtio)"; "" not shown
    std::string runsText{};    // "3 per test, the median shown"; "" not shown
    std::string mixText{};     // the Mix tests' share: "R70/W30"; "" not shown
};

// Every line ends in CR LF, as the classic report's do. A test not measured
// shows "-" in each column; where a test ran more than once, a last column
// gives its runs' lowest and highest MB/s. Below the table, each cache verdict other than
// bypassed, once for the tests it was given to.
std::string buildDepthReport(const DepthReportHeader& header,
                             const std::vector<DepthReportLine>& lines);

}  // namespace velmora
