# SPDX-FileCopyrightText: 2026 The VELMORA developers
#
# SPDX-License-Identifier: MIT

"""The block-layer view of one run of bench/compare-fio --trace.

    fio_trace.py side OUT_JSON TEST DEVICE fio|velmora RESULT_JSON ROOT_PID < PERF_SCRIPT_TEXT
    fio_trace.py table TEST FIO_FACTS VELMORA_FACTS

`side` reads `perf script -F comm,pid,tid,time,event,trace --ns` of a recording
that starts before the file is reset and ends after the run, and the run's JSON
(fio's, or velmora-cli's). It keeps the facts of the run's timed transfers:
those of the test's direction (pread64 for the read tests, pwrite64 and fsync
after the first pwrite64 for the write tests) made by the last process of the
side's program, started under ROOT_PID, that made any (another run of the same
program elsewhere on the machine is not the one measured). The requests on
DEVICE ("MAJOR,MINOR" of the whole disk) are split into the process's own
(queued by it) and the rest (journal, discards, other programs). `table` prints
the two sides next to each other."""
import json
import re
import sys

from stats import median, single_test_run

LINE = re.compile(r"^\s*(?P<comm>.+?)\s+(?P<pid>\d+)/(?P<tid>\d+)\s+(?P<time>\d+\.\d+):\s+"
                  r"(?P<event>[\w:]+):\s*(?P<trace>.*)$")
# block_rq_issue/insert: "254,0 WS 1048576 () 353445888 + 2048 ..."; complete has no bytes.
RQ = re.compile(r"^(?P<dev>\d+,\d+) (?P<rwbs>\w+) (?:(?P<bytes>\d+) )?\(.*?\) "
                r"(?P<sector>\d+) \+ (?P<sectors>\d+)")
FORK = re.compile(r"pid=(?P<parent>\d+) child_comm=.* child_pid=(?P<child>\d+)")
SYSCALL = re.compile(r"^syscalls:sys_(?P<phase>enter|exit)_(?P<name>\w+)$")
READ_TESTS = ("read", "rread")
BLOCK_BYTES = {"write": 1 << 20, "read": 1 << 20, "rread": 1 << 16, "rwrite": 1 << 16}
COUNT = re.compile(r"count: (0x[0-9a-f]+)")


def parse(lines):
    events = []
    for line in lines:
        m = LINE.match(line)
        if m:
            events.append((float(m["time"]), m["comm"].strip(), int(m["tid"]), m["event"],
                           m["trace"]))
    events.sort(key=lambda e: e[0])
    return events


def test_transfer(trace, test):
    """Whether a transfer call's arguments are the test's block size (and not, say, a
    read of a small file)."""
    m = COUNT.search(trace)
    return bool(m) and int(m[1], 16) == BLOCK_BYTES[test]


def descendants(events, root):
    """The root process and every process and thread started under it."""
    family = {root}
    for time, comm, tid, event, trace in events:
        m = FORK.search(trace) if event == "sched:sched_process_fork" else None
        if m and int(m["parent"]) in family:
            family.add(int(m["child"]))
    return family


def calls_of(events, test, comm, family):
    """The timed process's transfer calls as (name, enter, exit, result)."""
    direction = "pread64" if test in READ_TESTS else "pwrite64"
    last_tid = None
    for time, c, tid, event, trace in events:
        if (c == comm and tid in family and event == f"syscalls:sys_enter_{direction}"
                and test_transfer(trace, test)):
            last_tid = tid
    if last_tid is None:
        raise SystemExit(f"no {direction} by {comm} in the trace")
    wanted = {direction} if test in READ_TESTS else {direction, "fsync", "fdatasync"}
    calls, open_call, started = [], None, False
    for time, c, tid, event, trace in events:
        m = SYSCALL.match(event)
        if tid != last_tid or not m or m["name"] not in wanted:
            continue
        if m["phase"] == "enter" and m["name"] == direction:
            if not test_transfer(trace, test):
                continue
            started = True
        if not started:
            continue  # a flush before the first transfer is outside the timing
        if m["phase"] == "enter":
            open_call = (m["name"], time)
        elif open_call:
            calls.append((open_call[0], open_call[1], time, trace.strip()))
            open_call = None
    return last_tid, calls


def requests_of(events, device):
    """Every completed request on the device: the tid and name of the process it was
    inserted or issued for first, its rwbs, bytes, issue times (more than one when it was
    requeued) and completion time."""
    requests, finished = {}, []
    for time, comm, tid, event, trace in events:
        if not event.startswith("block:block_rq_"):
            continue
        m = RQ.match(trace)
        if not m or m["dev"] != device:
            continue
        # A flush has no sectors, and its completion names another sector than its issue.
        key = (m["sector"] if m["sectors"] != "0" else "", m["sectors"], m["rwbs"])
        kind = event[len("block:block_rq_"):]
        if kind in ("insert", "issue"):
            rq = requests.get(key)
            if rq is None:
                nbytes = int(m["bytes"] or 0) or int(m["sectors"]) * 512
                rq = requests[key] = dict(tid=tid, comm=comm, rwbs=m["rwbs"], bytes=nbytes,
                                          issues=[], complete=None)
            if kind == "issue":
                rq["issues"].append(time)
        elif kind == "complete" and key in requests:
            rq = requests.pop(key)
            rq["complete"] = time
            if rq["issues"]:
                finished.append(rq)
    return finished


def busy_time(intervals):
    """The time covered by the union of the intervals, and the idle gaps between them."""
    covered, gaps, end = 0.0, [], None
    for start, stop in sorted(intervals):
        if end is None or start > end:
            if end is not None:
                gaps.append(start - end)
            covered += stop - start
            end = stop
        elif stop > end:
            covered += stop - end
            end = stop
    return covered, gaps


def counts(values):
    tally = {}
    for v in values:
        tally[v] = tally.get(v, 0) + 1
    return sorted(tally.items(), key=lambda kv: -kv[1])


def figure_of(kind, result_path):
    """The bytes and the milliseconds the side's figure divides."""
    if kind == "velmora":
        _, test = single_test_run(result_path)
        return test["bytes"], test["elapsedMs"]
    with open(result_path) as source:
        job = json.load(source)["jobs"][-1]
    direction = max(("read", "write"), key=lambda d: job[d]["io_bytes"])
    return job[direction]["io_bytes"], job[direction]["runtime"]


def side(out_path, test, device, kind, result_path, root_pid, lines):
    nbytes, figure_ms = figure_of(kind, result_path)
    comm = "velmora-cli" if kind == "velmora" else kind
    events = parse(lines)
    tid, calls = calls_of(events, test, comm, descendants(events, int(root_pid)))
    start, end = calls[0][1], calls[-1][2]
    requests = requests_of(events, device)
    inside = [r for r in requests if r["issues"][0] >= start and r["issues"][0] <= end]
    own = [r for r in inside if r["tid"] == tid]
    other = [r for r in inside if r["tid"] != tid]
    before = [r for r in requests if r["complete"] < start]
    merges = splits = 0
    for time, c, t, event, trace in events:
        if t == tid and start <= time <= end:
            if event in ("block:block_bio_backmerge", "block:block_bio_frontmerge",
                         "block:block_rq_merge"):
                merges += 1
            elif event == "block:block_split":
                splits += 1
    covered, gaps = busy_time([(r["issues"][0], r["complete"]) for r in own])
    transfers = [c for c in calls if c[0] in ("pread64", "pwrite64")]
    between = [b[1] - a[2] for a, b in zip(calls, calls[1:])]
    discards = [r for r in requests if r["rwbs"].startswith("D")]
    flushes = [r for r in before if r["rwbs"].startswith("F")]
    # Data written since the last flush before the start may still sit in the drive's
    # cache and be written out during the span.
    flushed = max((r["complete"] for r in flushes), default=None)
    unflushed = [r for r in before if r["rwbs"].startswith("W")
                 and (flushed is None or r["complete"] > flushed)]

    def discard_mib(chosen):
        return sum(r["bytes"] for r in discards if chosen(r)) / (1 << 20)
    facts = dict(
        figure_ms=int(figure_ms), bytes=int(nbytes),
        span_ms=(end - start) * 1e3,
        calls=counts(c[0] for c in calls),
        transfer_ms=median([(c[2] - c[1]) * 1e3 for c in transfers]),
        between_us=median([g * 1e6 for g in between]),
        between_sum_ms=sum(between) * 1e3,
        own=len(own), own_sizes=counts(r["bytes"] for r in own),
        own_flags=counts(r["rwbs"] for r in own),
        requeued=sum(1 for r in own if len(r["issues"]) > 1),
        merges=merges, splits=splits,
        d2c_ms=median([(r["complete"] - r["issues"][0]) * 1e3 for r in own]),
        d2c_max_ms=max([(r["complete"] - r["issues"][0]) * 1e3 for r in own], default=0.0),
        idle_ms=(end - start - covered) * 1e3, idle_gaps=len(gaps),
        idle_gap_us=median([g * 1e6 for g in gaps]),
        other=len(other), other_flags=counts(f"{r['comm']} {r['rwbs']}" for r in other),
        other_bytes=sum(r["bytes"] for r in other),
        discard_mib=[discard_mib(lambda r: r["complete"] < start),
                     discard_mib(lambda r: r["complete"] >= start and r["issues"][0] <= end),
                     discard_mib(lambda r: r["issues"][0] > end)],
        before_discard_last_ms=(start - max((r["complete"] for r in discards
                                             if r["complete"] < start), default=start)) * 1e3,
        traced_before_ms=(start - events[0][0]) * 1e3,
        before_flush_last_ms=None if flushed is None else (start - flushed) * 1e3,
        unflushed_mib=sum(r["bytes"] for r in unflushed) / (1 << 20),
    )
    with open(out_path, "w") as out:
        json.dump(facts, out)


def top(tally, n=3, unit=None):
    parts = []
    for value, count in tally[:n]:
        text = f"{value // 1024} KiB" if unit == "KiB" else str(value)
        parts.append(f"{count}x {text}")
    if len(tally) > n:
        parts.append(f"+{sum(c for _, c in tally[n:])}")
    return ", ".join(parts) or "-"


def unflushed_cell(s):
    # With no flush in the recording, only what it saw is known.
    at_least = "" if s["before_flush_last_ms"] is not None else ">= "
    return f"{at_least}{s['unflushed_mib']:.0f}"


def flush_cell(s):
    if s["before_flush_last_ms"] is None:
        return f"none in the {s['traced_before_ms']:.0f} traced"
    return f"{s['before_flush_last_ms']:.0f}"


def table(test, fio_path, velmora_path):
    sides = []
    for path in (fio_path, velmora_path):
        with open(path) as source:
            sides.append(json.load(source))
    rows = [
        ("MB/s by the figure's time", lambda s: f"{s['bytes'] / (s['figure_ms'] + 1) / 1e3:.0f}"),
        ("figure's time (ms)", lambda s: f"{s['figure_ms']}"),
        ("first call -> last return (ms)", lambda s: f"{s['span_ms']:.1f}"),
        ("timed calls", lambda s: top(s["calls"])),
        ("transfer call, median (ms)", lambda s: f"{s['transfer_ms']:.3f}"),
        ("between calls, median (us)", lambda s: f"{s['between_us']:.0f}"),
        ("between calls, sum (ms)", lambda s: f"{s['between_sum_ms']:.1f}"),
        ("own requests", lambda s: f"{s['own']}"),
        ("  sizes", lambda s: top(s["own_sizes"], unit="KiB")),
        ("  flags (rwbs)", lambda s: top(s["own_flags"])),
        ("  splits / merges / requeued",
         lambda s: f"{s['splits']} / {s['merges']} / {s['requeued']}"),
        ("  issue->complete median (ms)", lambda s: f"{s['d2c_ms']:.3f}"),
        ("  issue->complete max (ms)", lambda s: f"{s['d2c_max_ms']:.2f}"),
        ("  device idle in span (ms)", lambda s: f"{s['idle_ms']:.1f}"),
        ("  idle gaps, median (us)", lambda s: f"{s['idle_gaps']} x {s['idle_gap_us']:.0f}"),
        ("other requests in span", lambda s: f"{s['other']} ({s['other_bytes'] >> 10} KiB)"),
        ("  by", lambda s: top(s["other_flags"], n=2)),
        ("discards before / in / after (MiB)",
         lambda s: " / ".join(f"{m:.0f}" for m in s["discard_mib"])),
        ("  last one before ended (ms before)", lambda s: f"{s['before_discard_last_ms']:.0f}"),
        ("last flush ended (ms before)", flush_cell),
        ("  written since, before start (MiB)", unflushed_cell),
    ]
    print(f"{test:35} {'fio':26} VELMORA")
    for label, cell in rows:
        print(f"{label:35} {cell(sides[0]):26} {cell(sides[1])}")


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "side":
        side(*args, sys.stdin)
    elif command == "table":
        table(*args)
    else:
        raise SystemExit(f"unknown command {command}")


if __name__ == "__main__":
    main()
