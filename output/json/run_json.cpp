// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/json/run_json.h"

#include <nlohmann/json.hpp>

#include "engine/platform/utc_text.h"
#include "output/json/health_json.h"
#include "output/json/host_identity.h"
#include "output/json/storage_json.h"

namespace velmora {

Json failuresJson(const std::vector<RunFailure>& failures)
{
    // Starts as an array so that a run without failures, or with cache marks alone, prints [] and
    // not null.
    Json list = Json::array();
    for (const RunFailure& failure : failures) {
        if (failure.cacheNotBypassed) continue;
        Json item;
        item["test"] = failure.test;
        setPath(item, "path", failure.path);
        item["reason"] = failure.reason;
        item["message"] = failure.message;
        list.push_back(std::move(item));
    }
    return list;
}

Json leftoversJson(const std::vector<Leftover>& leftovers)
{
    // As with the failures, no leftovers means an empty array, not null.
    Json list = Json::array();
    for (const Leftover& leftover : leftovers) {
        Json item;
        setPath(item, "path", leftover.path);
        item["files"] = leftover.files;
        item["bytes"] = leftover.bytes;
        item["waitingToBeVerified"] = leftover.waitingToBeVerified;
        list.push_back(std::move(item));
    }
    return list;
}

std::string runJson(const std::string& driveRoot, const RunEnd& end, const RunJsonParts& parts)
{
    // Json keeps members in the order they are first set, so the order of the statements below is
    // the order of the printed text.
    Json run;
    run["format"] = kJsonFormat;
    // Without a profile the member is left out altogether; openMetricsText reads its absence as
    // "classic".
    if (const char* profile = parts.profile()) run["profile"] = profile;
    setPath(run, "drive", driveRoot);
    // Json() is null, which marks a run that never started. openMetricsText then finds no text
    // here and uses the end time.
    run["startedAt"] = end.started ? Json(utcText(end.startedAt)) : Json();
    const HostIdentity host = currentHost();
    run["host"] = {
        {"name", host.name}, {"kernel", host.kernel}, {"machineIdHash", host.machineIdHash}};
    // The kind writes straight into the shared object: setting a name that is already there would
    // replace the frame's value.
    parts.writeRequest(run);
    run["tested"] = end.tested;
    run["cancelled"] = end.cancelled;
    parts.writeFacts(run);
    // A run that did not test has no "storage" member at all, rather than a null one.
    if (end.tested) run["storage"] = storageJson(end.storage);
    if (end.tested) setDriveFacts(run, end);
    parts.writeRecords(run);
    run["failures"] = failuresJson(end.failures);
    run["leftovers"] = leftoversJson(end.leftovers);
    // jsonText replaces bytes that are not UTF-8, where a plain dump() would throw on them, for
    // instance from a path.
    return jsonText(run);
}

}  // namespace velmora
