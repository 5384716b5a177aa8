// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// One capacity check on the directory given, through the run frame, with
// the stop signals installed as a runner installs them:
//
//   capacity_check_driver DIR [check|keep|verify-kept]
//
// Each step goes to stderr as it happens ("start Capacity check write",
// "sample write 12582912"), the report's lines to stdout at the end. Exit
// status: 128 + the signal after a stop, else the check's (0 intact, 4 data
// lost or fake), or 1 when the run failed without finding anything wrong.
// The fault suite signals it while it writes and while it reads back.

#include <cstdio>
#include <string>

#include "engine/platform/platform_file.h"
#include "engine/platform/stop_signals.h"
#include "engine/platform/tick_source.h"
#include "engine/verify/capacity_check.h"
#include "engine/verify/capacity_verdict.h"

namespace {

class StepsOnStderr final : public velmora::CapacityCheckHost {
public:
    void enableControls(bool) override {}
    void testStarting(const std::string& name, int, int) override
    {
        std::fprintf(stderr, "start %s\n", name.c_str());
    }
    void sampleTaken(const velmora::SustainedSample& sample, bool readBack) override
    {
        std::fprintf(stderr, "sample %s %llu\n", readBack ? "read" : "write",
                     static_cast<unsigned long long>(sample.bytesWritten));
    }
};

}  // namespace

int main(int argc, char** argv)
{
    using namespace velmora;
    if (argc < 2) {
        std::fprintf(stderr, "usage: capacity_check_driver DIR [check|keep|verify-kept]\n");
        return 2;
    }
    const std::string mode = argc > 2 ? argv[2] : "check";
    StopSignals::install();
    SystemFiles files;
    SystemTick tick;
    CapacityCheckEnvironment env{{files, tick}};
    env.cancel = &StopSignals::cancelFlag();
    env.intervalMs = 100;
    env.mode = mode == "keep"          ? CapacityMode::Keep
               : mode == "verify-kept" ? CapacityMode::VerifyKept
                                       : CapacityMode::Check;
    RunRequest request;
    request.driveRoot = argv[1];
    StepsOnStderr host;
    const CapacityCheckOutcome outcome = runCapacityCheck(host, request, env);
    for (const RunFailure& failure : outcome.failures)
        std::fprintf(stderr, "failure: %s\n", failure.message.c_str());
    for (const std::string& line : capacityReportLines(outcome)) std::printf("%s\n", line.c_str());
    if (outcome.cancelled && StopSignals::first() != 0) return StopSignals::exitStatus();
    const int status = capacityExitStatus(outcome);
    return status == kCapacityIntactStatus && outcome.hasErrors() ? 1 : status;
}
