// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A run's JSON, as the runner prints it and the history keeps it for the
// runner's runs and the windows' alike: the frame every kind shares, the
// kind giving its own members through RunJsonParts.

#include <string>
#include <vector>

#include "engine/run/run_end.h"
#include "output/json/json_values.h"

namespace velmora {

inline constexpr unsigned kJsonFormat = 3;

class RunJsonParts {
public:
    virtual ~RunJsonParts() = default;
    // The JSON's "profile"; nullptr for none (the classic run).
    virtual const char* profile() const { return nullptr; }
    // The kind's members: its request after "host", what the run measured
    // with after "cancelled", its records after "storage".
    virtual void writeRequest(Json& run) const = 0;
    virtual void writeFacts(Json& /*run*/) const {}
    virtual void writeRecords(Json& run) const = 0;
};

// {"format", ["profile"], "drive", "startedAt", "host", request..., "tested",
// "cancelled", facts..., ["storage"], records..., "failures", "leftovers"}.
std::string runJson(const std::string& driveRoot, const RunEnd& end, const RunJsonParts& parts);

// "failures": the failures but the cache marks, each with its test, path,
// reason and message.
Json failuresJson(const std::vector<RunFailure>& failures);
// The directories, each with its path, files and bytes, and whether it
// holds a capacity check's kept files.
Json leftoversJson(const std::vector<Leftover>& leftovers);

}  // namespace velmora
