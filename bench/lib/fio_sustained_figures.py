# SPDX-FileCopyrightText: 2026 The VELMORA developers
#
# SPDX-License-Identifier: MIT

"""The sustained write's figures against fio's bandwidth log.

fio_sustained_figures.py RUNS ROUNDS INTERVAL_MS: reads RUNS/R-velmora.json
and fio's RUNS/R-fio1_bw.1.log and RUNS/R-fio2_bw.1.log for each round R,
finds the write cache's end in each series by VELMORA's own rule, and prints
the last round's intervals side by side, then per round the medians' q with
fio's noise floor and whether the ends agree within one interval.
"""

import json
import statistics
import sys

CACHE_END_INTERVALS = 5
DROP = 2 / 3


def fio_series(prefix):
    """(GiB written by the interval's end, MB/s) per logged interval."""
    series = []
    written = 0.0
    previous_ms = 0
    with open(prefix + "_bw.1.log", encoding="ascii") as log:
        for line in log:
            fields = [f.strip() for f in line.split(",")]
            if len(fields) < 2:
                continue
            ms, kib_per_s = int(fields[0]), float(fields[1])
            mb_per_s = kib_per_s * 1024 / 1e6
            written += mb_per_s * 1e6 * (ms - previous_ms) / 1000 / 2**30
            previous_ms = ms
            series.append((written, mb_per_s))
    return series


def velmora_series(path):
    with open(path, encoding="utf-8") as run:
        samples = json.load(run)["samples"]
    return [(s["bytes"] / 2**30, s["mbPerSec"]) for s in samples]


def cache_end(speeds):
    """The first interval from which the speed stays a third below the median
    before it for CACHE_END_INTERVALS intervals, and the rest's median too."""
    for start in range(1, len(speeds) - CACHE_END_INTERVALS + 1):
        limit = statistics.median(speeds[:start]) * DROP
        if all(s < limit for s in speeds[start:start + CACHE_END_INTERVALS]) and \
                statistics.median(speeds[start:]) < limit:
            return start
    return None


def summary(series):
    speeds = [s for _, s in series]
    end = cache_end(speeds)
    cut = end if end is not None else len(speeds)
    in_cache = statistics.median(speeds[:cut]) if cut else 0.0
    after = statistics.median(speeds[cut:]) if end is not None else None
    cache_gib = series[end - 1][0] if end else None
    step = series[-1][0] / len(series) if series else 0
    return {"end": end, "gib": cache_gib, "in": in_cache, "after": after, "step": step}


def q(a, b):
    return "-" if a is None or b is None or not b else f"{a / b:.3f}"


def ends_agree(a, b):
    if a["gib"] is None or b["gib"] is None:
        return "both none" if a["gib"] is None and b["gib"] is None else "no"
    return "yes" if abs(a["gib"] - b["gib"]) <= max(a["step"], b["step"]) else "no"


def main():
    runs, rounds, interval_ms = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rows = []
    last = None
    for r in range(1, rounds + 1):
        v = velmora_series(f"{runs}/{r}-velmora.json")
        f1 = fio_series(f"{runs}/{r}-fio1")
        f2 = fio_series(f"{runs}/{r}-fio2")
        rows.append((r, summary(v), summary(f1), summary(f2)))
        last = (v, f1, f2)
    v, f1, f2 = last
    print(f"Last round, MB/s every {interval_ms} ms (GiB written at the interval's end):")
    print(f"{'interval':>8}  {'VELMORA':>16}  {'fio1':>16}  {'fio2':>16}")
    for i in range(max(len(v), len(f1), len(f2))):
        cells = []
        for series in (v, f1, f2):
            cells.append(f"{series[i][1]:8.1f} ({series[i][0]:5.2f})" if i < len(series) else f"{'-':>16}")
        print(f"{i + 1:>8}  " + "  ".join(cells))
    print()
    print("round  in cache: q (fio2/fio1)   after it: q (fio2/fio1)   cache end GiB: VELMORA fio1 fio2   same end")
    for r, sv, s1, s2 in rows:
        fio_in = statistics.mean([s1["in"], s2["in"]])
        fio_after = None if s1["after"] is None or s2["after"] is None else statistics.mean([s1["after"], s2["after"]])
        gib = lambda s: "none" if s["gib"] is None else f"{s['gib']:.2f}"
        print(f"{r:>5}  {q(sv['in'], fio_in):>8} ({q(s2['in'], s1['in'])})"
              f"{'':>10}{q(sv['after'], fio_after):>8} ({q(s2['after'], s1['after'])})"
              f"{'':>8}{gib(sv):>7} {gib(s1):>5} {gib(s2):>5}   {ends_agree(sv, s1)}")


if __name__ == "__main__":
    main()
