// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// One random-read queue-depth job through the real engine at any thread
// count, on a file the bench wrote: compare-fio-depth's thread sweep, whose
// counts the test table lacks. Prints what velmora-cli's JSON says of a test.
//
//   velmora-depth-probe FILE ROW THREADS DEPTH BLOCK_BYTES WARMUP_S SECONDS

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/depth/depth_engine.h"
#include "engine/depth/depth_run.h"
#include "engine/depth/seeded_random.h"
#include "engine/platform/byte_units.h"
#include "engine/platform/page_kind.h"
#include "engine/platform/platform_file.h"

namespace {

constexpr uint64_t kNsPerSecond = 1000000000;

int fail(const std::string& what, velmora::Errno error)
{
    std::fprintf(stderr, "velmora-depth-probe: %s: %s\n", what.c_str(),
                 std::strerror(error.code()));
    return 1;
}

uint32_t numberArgument(const char* text)
{
    return static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace velmora;
    if (argc != 8) {
        std::fprintf(stderr,
                     "usage: velmora-depth-probe FILE ROW THREADS DEPTH BLOCK_BYTES "
                     "WARMUP_S SECONDS\n");
        return 2;
    }
    SystemFiles files;
    FileHandle file = files.open(argv[1], Access::ReadWrite, Disposition::OpenExisting, true);
    if (!file.valid()) return fail(std::string("open ") + argv[1], file.error());
    uint64_t fileBytes = 0;
    if (const Errno error = files.sizeOf(file, &fileBytes); !error.ok())
        return fail("size of the file", error);

    DepthJob job;
    job.fd = file.fd();
    job.fileBytes = fileBytes;
    job.spec.pattern = DepthPattern::Random;
    job.spec.direction = DepthDirection::Read;
    job.spec.threads = numberArgument(argv[3]);
    job.spec.queueDepth = numberArgument(argv[4]);
    job.spec.blockBytes = numberArgument(argv[5]);
    job.warmupNs = uint64_t{numberArgument(argv[6])} * kNsPerSecond;
    job.durationNs = uint64_t{numberArgument(argv[7])} * kNsPerSecond;
    job.seed = freshSeed();
    // As the depth run's: at least 1 MiB, so in huge pages where it gets them.
    const uint64_t slotsBytes =
        uint64_t{job.spec.threads} * job.spec.queueDepth * job.spec.blockBytes;
    PageBuffer buffer = files.allocatePages(std::max<uint64_t>(kMiB, slotsBytes));
    if (buffer.empty()) return fail("allocate the buffer", buffer.error());
    fillRandom(buffer.data(), buffer.sizeBytes(), job.seed);
    job.buffer = buffer.data();

    Errno error;
    const std::unique_ptr<DepthEngine> engine =
        makeDepthEngine(DepthEngineChoice::Automatic, &error);
    if (!engine) return fail("start the engine", error);
    const DepthMeasurement measurement = engine->measure(job);
    if (!measurement.operation.empty()) return fail(measurement.operation, measurement.error);
    const DepthFigures figures = depthFiguresOf(measurement);
    std::printf(
        "{\"engine\": \"%s\", \"bufferMemory\": \"%s\", \"failures\": [], \"tests\": "
        "[{\"test\": \"%s\", \"cacheBypassed\": %s, \"mbPerSec\": %.3f, "
        "\"p50LatencyUs\": %.3f, \"p99LatencyUs\": %.3f, \"p999LatencyUs\": %.3f, "
        "\"transfers\": %llu}]}\n",
        engine->name(), pageKindText(buffer.data()).c_str(), argv[2],
        file.direct() ? "true" : "false", figures.mbPerSec, figures.p50LatencyUs,
        figures.p99LatencyUs, figures.p999LatencyUs,
        static_cast<unsigned long long>(figures.transfers));
    return 0;
}
