// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/depth_json.h"

#include "cli/json_writer.h"
#include "cli/run_json.h"
#include "cli/storage_json.h"

namespace velmora {

namespace {

// Writes members only, with no BeginObject of its own: the caller must have the root object open,
// and the keys land directly in it.
void WriteRequest(JsonWriter& json, const CliOptions& options, uint32_t mask,
                  const std::string& driveRoot)
{
    json.Key("profile").String("depth");
    json.Key("drive").String(driveRoot);
    json.Key("sizeMb").Unsigned(options.sizeMb);
    json.Key("seconds").Unsigned(options.seconds);
    json.Key("warmupSeconds").Unsigned(options.warmupSeconds);
    // The key is written once and must be followed by exactly one value. Null stands for no --mix,
    // which keeps it distinct from a share of 0.
    json.Key("mixReadPercent");
    if (options.mixReadPercent) {
        json.Unsigned(*options.mixReadPercent);
    } else {
        json.Null();
    }
    json.Key("selected").BeginArray();
    // Walks the test table and not the mask's bits, so the tokens come out in run order whatever
    // order the user named them in. A mask bit that no listed row has adds nothing.
    for (const TestRow* test : singleTestsInRunOrder(depthTests())) {
        if (mask & test->maskBit) json.String(test->token);
    }
    json.EndArray();
}

// Adds its members to the object the caller has open, so a test's figures sit beside its name and
// are not nested under a key.
void WriteFigures(JsonWriter& json, const DepthFigures& f)
{
    json.Key("transfers").Unsigned(f.transfers);
    json.Key("bytes").Unsigned(f.bytes);
    json.Key("readTransfers").Unsigned(f.readTransfers);
    json.Key("elapsedMs").Number(f.elapsedMs);
    json.Key("mbPerSec").Real(f.mbPerSec);
    json.Key("iops").Real(f.iops);
    json.Key("meanLatencyUs").Real(f.meanLatencyUs);
    json.Key("p50LatencyUs").Real(f.p50LatencyUs);
    json.Key("p99LatencyUs").Real(f.p99LatencyUs);
    json.Key("p999LatencyUs").Real(f.p999LatencyUs);
    json.Key("maxLatencyUs").Real(f.maxLatencyUs);
}

void WriteTest(JsonWriter& json, const DepthTestRecord& record)
{
    // rowOf can come back null. The record is still written then, with its own name and figures,
    // empty test and direction strings, and a default DepthSpec for the other fields.
    const TestRow* row = rowOf(depthTests(), record.score);
    const DepthSpec spec = row ? row->depth : DepthSpec{};
    json.BeginObject();
    json.Key("test").String(row ? row->token : std::string_view());
    json.Key("name").String(record.name);
    json.Key("depthTest").String(spec.testToken);
    json.Key("direction").String(row ? depthDirectionText(spec.direction) : "");
    json.Key("blockBytes").Unsigned(spec.blockBytes);
    json.Key("pattern").String(spec.pattern == DepthPattern::Random ? "random" : "sequential");
    json.Key("queueDepth").Unsigned(spec.queueDepth);
    json.Key("threads").Unsigned(spec.threads);
    WriteFigures(json, record.figures);
    writeCacheJson(json, record.cacheBypassed, record.cache);
    json.EndObject();
}

}  // namespace

// Builds the document front to back in one writer: each Begin needs its End, and the text is taken
// only after the root object is closed.
std::string DepthRunJson(const CliOptions& options, uint32_t mask, const std::string& driveRoot,
                         const DepthRunOutcome& outcome)
{
    JsonWriter json;
    json.BeginObject();
    json.Key("format").Unsigned(kJsonFormat);
    WriteRequest(json, options, mask, driveRoot);
    json.Key("tested").Bool(outcome.tested);
    json.Key("cancelled").Bool(outcome.cancelled);
    json.Key("engine").String(outcome.engine);
    json.Key("seed").Unsigned(outcome.seed);
    json.Key("bufferMemory").String(outcome.bufferMemory);
    json.Key("bufferBytes").Unsigned(outcome.bufferBytes);
    // Without a tested drive the storage key is left out altogether, not set to null, so a reader
    // has to check that it is there.
    if (outcome.tested) writeStorageJson(json.Key("storage"), outcome.storage);
    // The array is written even with no records, so a run that measured nothing gives an empty
    // list.
    json.Key("tests").BeginArray();
    for (const DepthTestRecord& record : outcome.tests) WriteTest(json, record);
    json.EndArray();
    // Both helpers get the writer while the root object is still open, so they have to stay ahead
    // of the final EndObject.
    writeFailuresJson(json, outcome.failures);
    writeLeftoversJson(json, outcome.leftovers);
    json.EndObject();
    return json.Text();
}

}  // namespace velmora
