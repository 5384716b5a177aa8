// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Small runs of each kind as the runner writes them, for the history's tests.

#include <string>

#include <nlohmann/json.hpp>

namespace velmora::test {

using Json = nlohmann::ordered_json;

// Builds the JSON of small finished runs that the history's tests summarise, compare and turn into
// cards. Each run starts from a fixed literal; values a test may choose are written over it
// afterwards, and the storage block made here is attached last. Every call returns a fresh object,
// so a test can change its copy freely. The tests repeat many of these values in what they expect,
// so a change here has to be carried over to them.
inline Json storageFixture(const std::string& model = "WDC WD40NDZW",
                           const std::string& fs = "ext4")
{
    // The model and file system are spliced into the text unescaped, so a quote or backslash in
    // either would break the parse. The description stays "ext4 on sda1" whatever `fs` is. The
    // chain runs from the partition down to the disk, and tests reach the disk as chain[1].
    return Json::parse(
        R"({"description": "ext4 on sda1", "fsType": ")" + fs +
        R"(", "family": "local", "mountPoint": "/media/ann", "mountOptions": "rw,relatime",
        "chain": [{"kind": "partition", "name": "sda1", "model": "", "transport": "", "link": null},
                  {"kind": "disk", "name": "sda", "model": ")" +
        model +
        R"(", "transport": "usb", "firmware": "01.01A01", "scheduler": "mq-deadline",
                   "link": {"bus": "usb", "name": "USB 3.2 Gen 1", "rate": "5 Gbit/s"}}],
        "under": []})");
}

// The one fixture without a profile, which is how a classic run looks; its summary's kind is
// "classic". It holds a drive test with a score alone and a copy test with a pair of figures, so
// both shapes are covered.
inline Json classicRunFixture(double readKbPerSec = 100000,
                              const std::string& startedAt = "2026-12-17T10:00:00Z")
{
    Json run =
        Json::parse(R"({"format": 3, "drive": "/media/ann", "sizeMb": 100, "sizeText": "100MB",
        "copySizeBytes": 1048576, "copySizeText": "1MB", "units": "ops", "selected": ["read", "2k"],
        "tested": true, "cancelled": false,
        "host": {"name": "ann-laptop", "kernel": "6.1.0", "machineIdHash": "ab12"},
        "scores": {"all": 5, "read": 0, "2k": 600},
        "pairs": {"2k": {"kbPerSec": 20, "opsPerMin": 600}},
        "tests": [{"test": "read", "name": "Read", "cache": {"verdict": "bypassed", "reason": ""}},
                  {"test": "2k", "name": "2k", "cache": {"verdict": "unverified", "reason": "FUSE"}}],
        "failures": [], "leftovers": []})");
    run["startedAt"] = startedAt;
    // Takes the place of the 0 in the literal, which only keeps the key's position in the ordered
    // object.
    run["scores"]["read"] = readKbPerSec;
    run["storage"] = storageFixture();
    return run;
}

// Two runs made here differ in nothing but the two arguments: the operations, the median latency
// and the settings are fixed. A comparison of them can therefore change in these two figures only.
inline Json depthRunFixture(double mbPerSec = 500, double p99Us = 900)
{
    Json run =
        Json::parse(R"({"format": 3, "profile": "depth", "drive": "/media/ann", "sizeMb": 1000,
        "seconds": 5, "warmupSeconds": 1, "runsPerTest": 1, "mixReadPercent": null, "selected": ["a"],
        "tested": true, "cancelled": false, "startedAt": "2026-12-17T11:00:00Z",
        "tests": [{"test": "rnd4k-q32t1-read", "name": "RND4K Q32T1 Read", "mbPerSec": 0, "iops": 1000,
                   "p50LatencyUs": 400, "p99LatencyUs": 0, "cache": {"verdict": "bypassed"}}],
        "failures": [], "leftovers": []})");
    // The literal has a single test, and its two zeros are filled in here and on the next line.
    run["tests"][0]["mbPerSec"] = mbPerSec;
    run["tests"][0]["p99LatencyUs"] = p99Us;
    run["storage"] = storageFixture();
    return run;
}

// A sustained run has its figures at the top level and no list of tests, unlike the classic and
// depth runs. Its cache of 1 GiB is smaller than the 4 GiB written, so it has a speed both within
// the cache and after it.
inline Json sustainedRunFixture()
{
    Json run = Json::parse(R"({"format": 3, "profile": "sustained", "drive": "/media/ann",
        "targetBytes": 4294967296, "maxSeconds": 600, "intervalMs": 1000, "readBack": false,
        "tested": true, "cancelled": false, "startedAt": "2026-12-17T12:00:00Z",
        "cacheBytes": 1073741824, "inCacheMbPerSec": 900, "afterCacheMbPerSec": 300,
        "slowestPercentMbPerSec": 250, "cacheBypassed": true, "cache": {"verdict": "bypassed"},
        "samples": [], "failures": [], "leftovers": []})");
    run["storage"] = storageFixture();
    return run;
}

// A capacity check's run as the runner writes it, its samples, map and drives
// left out.
inline Json verifyRunFixture()
{
    // The counts agree with each other and have to be changed together: 2,097,152 sectors of 512
    // bytes are the 1,073,741,824 bytes given as target, file, written, read and usable, with
    // every other sector count at 0.
    Json run = Json::parse(R"({"format": 3, "profile": "verify", "drive": "/media/ann",
        "startedAt": "2026-12-17T13:00:00Z", "mode": "check", "targetBytes": 1073741824,
        "percentFree": null, "fileBytes": 1073741824, "intervalMs": 1000, "tested": true,
        "cancelled": false, "verdict": "genuine",
        "verdictText": "Genuine: 1.1 GB written and read back intact", "usableBytes": 1073741824,
        "firstBadByte": null, "writtenBytes": 1073741824, "readBytes": 1073741824,
        "readBackComplete": true, "filledEarly": false, "okSectors": 2097152, "changedSectors": 0,
        "corruptedSectors": 0, "overwrittenSectors": 0, "staleSectors": 0, "unreadableSectors": 0,
        "writeMbPerSec": 4177.984, "writeSlowestPercentMbPerSec": 4185.524,
        "writeCacheBytes": null, "readMbPerSec": 9177.281, "readSlowestPercentMbPerSec": 9213.947,
        "cacheBypassed": true, "cache": {"verdict": "bypassed", "reason": "proven"},
        "writeCache": {"verdict": "bypassed", "reason": "proven"},
        "readCache": {"verdict": "bypassed", "reason": "proven"}, "driveCache": "not-ruled-out",
        "markLost": false, "failures": [], "leftovers": []})");
    run["storage"] = storageFixture();
    return run;
}

}  // namespace velmora::test
