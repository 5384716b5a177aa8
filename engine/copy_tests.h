#pragma once
// The timed copy-and-delete test on small files in the work directory.

#include <cstdint>
#include <string>

#include "engine/test_result.h"
#include "engine/workspace.h"

namespace velmora {

struct CopyResult {
    uint32_t operations = 0;  // scaled to the nominal duration
    uint32_t kbPerSec = 0;
    // Extras for the run's report, not part of the figures.
    uint32_t copies = 0;
    int32_t elapsedMs = 0;
    bool cacheBypassed = true;
    TestFault fault;
};

CopyResult CopyTest(BenchWorkspace& ws, uint32_t fileBytes, uint32_t seconds);

// One copy: read the whole source in one transfer, write it in one. When
// fault is given, the first failure is recorded there.
bool CopyOneFile(BenchWorkspace& ws, const std::string& source, const std::string& destination,
                 void* buffer, uint32_t fileBytes, bool* cacheBypassed = nullptr,
                 TestFault* fault = nullptr);

// "<dir>/VELMORA.%03d"
std::string CopyFileName(const std::string& workDirectory, uint32_t fileNumber);

}  // namespace velmora
