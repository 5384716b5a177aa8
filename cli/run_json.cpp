// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/run_json.h"

#include "cli/json_writer.h"
#include "cli/storage_json.h"
#include "engine/drives.h"

namespace velmora {

namespace {

// Builds the JSON for a run and for the drive list by passing one writer through helpers that
// append their keys to the object the caller has open. The order of the calls is therefore the
// order of the keys, and every key needs its value before the next key is written. Scores and
// pairs are read from the host, while tests, failures and leftovers come from the outcome, so both
// must belong to the same run.
void WriteRequest(JsonWriter& json, const CliOptions& options, const std::string& driveRoot)
{
    json.Key("drive").String(driveRoot);
    json.Key("sizeMb").Unsigned(options.sizeMb);
    json.Key("sizeText").String(options.sizeText);
    json.Key("copySizeBytes").Unsigned(options.copySizeBytes);
    json.Key("copySizeText").String(options.copySizeText);
    json.Key("units").String(options.unitsOpsPerMin ? "ops" : "kbps");
    json.Key("selected").BeginArray();
    // Walks the single tests, so a group given on the command line shows up as its members, in run
    // order and not in the order typed.
    for (const TestRow* test : singleTestsInRunOrder(classicTests())) {
        if (options.mask & test->maskBit) json.String(test->token);
    }
    json.EndArray();
}

void WriteScores(JsonWriter& json, CliHost& host)
{
    json.Key("scores").BeginObject();
    // Every row gets its key whether or not its test was selected; the value is whatever the host
    // holds for it.
    for (const TestRow& score : classicTests()) json.Key(score.token).Number(host.GetValue(score.score));
    json.EndObject();
    json.Key("pairs").BeginObject();
    for (const TestRow* test : singleTestsInRunOrder(classicTests())) {
        // Only copy tests carry two figures, so the others appear under scores alone.
        if (test->kind != TestKind::Copy) continue;
        const ScorePair pair = host.GetPair(test->score);
        json.Key(test->token).BeginObject();
        json.Key("kbPerSec").Number(pair.kbPerSec);
        json.Key("opsPerMin").Number(pair.opsPerMin);
        json.EndObject();
    }
    json.EndObject();
}

void WriteTests(JsonWriter& json, const RunOutcome& outcome)
{
    json.Key("tests").BeginArray();
    for (const TestRecord& record : outcome.tests) {
        const TestRow* test = rowOf(classicTests(), record.score);
        json.BeginObject();
        // A record without a row gets an empty token, which keeps the key in every entry; the name
        // below still identifies the test.
        json.Key("test").String(test ? test->token : std::string_view());
        json.Key("name").String(record.name);
        json.Key("passes").Unsigned(record.passes);
        json.Key("bytes").Unsigned(record.bytes);
        json.Key("elapsedMs").Number(record.elapsedMs);
        writeCacheJson(json, record.cacheBypassed, record.cache);
        json.EndObject();
    }
    json.EndArray();
}

}  // namespace

void writeFailuresJson(JsonWriter& json, const std::vector<RunFailure>& failures)
{
    json.Key("failures").BeginArray();
    for (const RunFailure& failure : failures) {
        if (failure.cacheNotBypassed) continue;
        json.BeginObject();
        json.Key("test").String(failure.test);
        json.Key("path").String(failure.path);
        json.Key("reason").String(failure.reason);
        json.Key("message").String(failure.message);
        json.EndObject();
    }
    json.EndArray();
}

void writeLeftoversJson(JsonWriter& json, const std::vector<Leftover>& leftovers)
{
    json.Key("leftovers").BeginArray();
    for (const Leftover& leftover : leftovers) {
        json.BeginObject();
        json.Key("path").String(leftover.path);
        json.Key("files").Unsigned(leftover.files);
        json.Key("bytes").Unsigned(leftover.bytes);
        json.EndObject();
    }
    json.EndArray();
}

std::string RunJson(const CliOptions& options, const std::string& driveRoot,
                    const RunOutcome& outcome, CliHost& host)
{
    JsonWriter json;
    json.BeginObject();
    json.Key("format").Unsigned(kJsonFormat);
    WriteRequest(json, options, driveRoot);
    json.Key("tested").Bool(outcome.tested);
    json.Key("cancelled").Bool(outcome.cancelled);
    // The key is written first and the writer handed on, so writeStorageJson must supply exactly
    // one value, here an object. Testing the flag around both keeps a key without a value out of
    // the text.
    if (outcome.tested) writeStorageJson(json.Key("storage"), outcome.storage);
    WriteScores(json, host);
    WriteTests(json, outcome);
    writeFailuresJson(json, outcome.failures);
    writeLeftoversJson(json, outcome.leftovers);
    json.EndObject();
    return json.Text();
}

std::string DriveListJson(const DriveChoices& drives, const SystemRoot& root)
{
    JsonWriter json;
    json.BeginObject();
    json.Key("format").Unsigned(kJsonFormat);
    json.Key("drives").BeginArray();
    for (size_t i = 0; i < drives.items.size(); ++i) {
        json.BeginObject();
        json.Key("item").String(drives.items[i]);
        json.Key("root").String(DriveRootOfItem(drives.items[i]));
        // With three drives and defaultIndex 1 the flags are false, true, false; an index outside
        // the list marks no drive at all.
        json.Key("default").Bool(i == drives.defaultIndex);
        // Each drive is probed while its entry is open, so the work grows with the length of the
        // list. An empty list skips the loop and leaves an empty array.
        writeStorageJson(json.Key("storage"),
                         probeStorageStack(DriveRootOfItem(drives.items[i]), root));
        json.EndObject();
    }
    json.EndArray().EndObject();
    return json.Text();
}

}  // namespace velmora
