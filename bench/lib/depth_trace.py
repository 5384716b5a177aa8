# SPDX-FileCopyrightText: 2026 The VELMORA developers
#
# SPDX-License-Identifier: MIT

"""The block layer's view of one run of bench/compare-fio-depth --trace.

    depth_trace.py SIDE DEVICE SECONDS FIGURES < PERF_SCRIPT_TEXT

Reads `perf script -F time,event,trace --ns` of block_rq_insert, _issue and
_complete over a whole run, and prints one line: the program's own latency
percentiles (FIGURES: "MB/s p50 p99 p99.9 transfers" as fio-line and
velmora-line print them) beside those of the requests on DEVICE ("MAJOR,MINOR")
that were issued in the run's last SECONDS seconds: how long the device held
each (issue to completion) and how long each waited in the I/O scheduler
before (insert to issue). What a transfer waited before it became a request
(a free tag of a full queue) and after its completion until the program saw
it is the difference between the program's figures and these."""
import re
import sys

LINE = re.compile(r"^\s*(?P<time>\d+\.\d+):\s+block:block_rq_(?P<event>insert|issue|complete):\s+"
                  r"(?P<dev>\d+,\d+) (?P<rwbs>\w+) (?:\d+ )?\(.*?\) (?P<sector>\d+) \+ (?P<sectors>\d+)")


def requests(lines, device):
    """(inserted or None, issued, completed) in seconds of each data request."""
    inserted, issued, done = {}, {}, []
    for line in lines:
        m = LINE.match(line)
        if not m or m["dev"] != device or m["sectors"] == "0" or not set(m["rwbs"]) & set("RW"):
            continue
        key, time = (m["sector"], m["rwbs"][0]), float(m["time"])
        if m["event"] == "insert":
            inserted[key] = time
        elif m["event"] == "issue":
            issued[key] = time
        elif key in issued:
            done.append((inserted.pop(key, None), issued.pop(key), time))
    return done


def percentile(values, fraction):
    values = sorted(values)
    return values[min(len(values) - 1, int(fraction * len(values)))] if values else float("nan")


def main():
    side, device, seconds, figures = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4]
    done = requests(sys.stdin, device)
    if not done:
        raise SystemExit(f"no requests on {device} in the trace")
    start = max(issued for _, issued, _ in done) - seconds
    timed = [r for r in done if r[1] >= start]
    held = [(completed - issued) * 1e6 for _, issued, completed in timed]
    waited = [(issued - inserted) * 1e6 for inserted, issued, _ in timed if inserted is not None]
    mbps, p50, p99, p999, _ = (float(v) for v in figures.split())
    print(f"  {side:8} {mbps:8.1f} {p50:8.0f} {p99:8.0f} {p999:8.0f}   {len(held):8d} "
          f"{percentile(held, .5):7.0f} {percentile(held, .99):7.0f} {percentile(held, .999):7.0f} "
          f"{max(held):7.0f}   {percentile(waited, .5):6.0f} {percentile(waited, .99):6.0f}")


if __name__ == "__main__":
    main()
