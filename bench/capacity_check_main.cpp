// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The capacity check through the run frame, as the runner will run it once
// it has the profile, with the stop signals installed as the runner
// installs them:
//
//   velmora-capacity-check DIR [--keep | --verify-kept] [--bytes N] [--figures]
//
// N: the bytes to write (default: all the free space above the reserve).
// Each step goes to stderr as it happens ("start Capacity check write",
// "sample write 12582912"), the report's lines to stdout at the end, and
// with --figures one "NAME VALUE" line per figure after them (the sectors of
// each class, the usable, written and read bytes, the MB/s of both
// directions, the CPU seconds of the process in each). Exit status: 128 + the signal after a stop, else the check's
// (0 intact, 4 data lost or fake), or 1 when the run failed without finding
// anything wrong. bench/compare-f3 runs it beside f3; the fault suite
// signals it while it writes and while it reads back.

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/platform_file.h"
#include "engine/platform/stop_signals.h"
#include "engine/platform/tick_source.h"
#include "engine/verify/capacity_check.h"
#include "engine/verify/capacity_verdict.h"

namespace {

using namespace velmora;

// User and system CPU seconds of the whole process (its engine's threads too) so far.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class StepsOnStderr final : public CapacityCheckHost {
public:
    double readBackStartCpu = -1;  // the CPU seconds when the read-back started

    void enableControls(bool) override {}
    void testStarting(const std::string& name, int, int) override
    {
        std::fprintf(stderr, "start %s\n", name.c_str());
        if (name.ends_with("read-back")) readBackStartCpu = cpuSeconds();
    }
    void sampleTaken(const SustainedSample& sample, bool readBack) override
    {
        std::fprintf(stderr, "sample %s %llu\n", readBack ? "read" : "write",
                     static_cast<unsigned long long>(sample.bytesWritten));
    }
};

void printFigures(const CapacityCheckOutcome& outcome, const StepsOnStderr& host)
{
    for (size_t c = 0; c < kSectorClasses; ++c) {
        const auto sectorClass = static_cast<SectorClass>(c);
        std::printf("%s %llu\n", sectorClassName(sectorClass),
                    static_cast<unsigned long long>(outcome.tally.counts()[sectorClass]));
    }
    const auto bytes = [](const char* name, uint64_t value) {
        std::printf("%s %llu\n", name, static_cast<unsigned long long>(value));
    };
    bytes("usable-bytes", usableCapacityBytes(outcome));
    bytes("written-bytes", outcome.writtenBytes);
    bytes("read-bytes", outcome.readBytes);
    std::printf("write-mbps %.1f\nread-mbps %.1f\n", outcome.writeMbPerSec, outcome.readMbPerSec);
    const double end = cpuSeconds();
    const double readStart = host.readBackStartCpu < 0 ? end : host.readBackStartCpu;
    std::printf("write-cpu-seconds %.3f\nread-cpu-seconds %.3f\n", readStart, end - readStart);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: velmora-capacity-check DIR [--keep | --verify-kept] [--bytes N] "
                     "[--figures]\n");
        return 2;
    }
    SystemFiles files;
    SystemTick tick;
    CapacityCheckEnvironment env{{files, tick}};
    CapacitySettings settings;
    bool figures = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--keep") {
            settings.keep = true;
        } else if (arg == "--verify-kept") {
            settings.verifyKept = true;
        } else if (arg == "--bytes" && i + 1 < argc) {
            settings.amountBytes = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--figures") {
            figures = true;
        } else {
            std::fprintf(stderr, "velmora-capacity-check: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    StopSignals::install();
    env.cancel = &StopSignals::cancelFlag();
    env.intervalMs = 100;
    RunRequest request;
    request.driveRoot = argv[1];
    StepsOnStderr host;
    const CapacityCheckOutcome outcome = runCapacityCheck(host, request, settings, env);
    for (const RunFailure& failure : outcome.failures)
        std::fprintf(stderr, "failure: %s\n", failure.message.c_str());
    for (const std::string& line : capacityReportLines(outcome)) std::printf("%s\n", line.c_str());
    if (figures) printFigures(outcome, host);
    if (outcome.cancelled && StopSignals::first() != 0) return StopSignals::exitStatus();
    const int status = capacityExitStatus(outcome);
    return status == kCapacityIntactStatus && outcome.hasErrors() ? 1 : status;
}
