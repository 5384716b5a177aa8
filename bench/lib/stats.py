# SPDX-FileCopyrightText: 2026 The VELMORA developers
#
# SPDX-License-Identifier: MIT

"""Small statistics, the throughput formula and the run reader shared by the bench scripts."""
import json
import math
import statistics


def kb_per_sec(total_bytes, elapsed_ms):
    """VELMORA's figure: ((bytes x 1000) / (elapsed + 1)) >> 10."""
    return (int(total_bytes) * 1000 // (int(elapsed_ms) + 1)) >> 10


def geomean(values):
    values = [v for v in values if v > 0]
    if not values:
        return 0.0
    return math.exp(sum(math.log(v) for v in values) / len(values))


def median(values):
    return statistics.median(values) if values else float("nan")


def ratio(numerator, denominator):
    return numerator / denominator if denominator else float("nan")


def read_cpu(path):
    """User and system seconds as rusage.py wrote them."""
    with open(path) as cpu:
        user, system = cpu.read().split()
    return float(user), float(system)


def median_min_max(values):
    return f"{median(values):.3f} ({min(values):.3f}..{max(values):.3f})"


def noise_band(noise, low=0.95, high=1.05):
    """The target band for a median ratio: low..high, widened to the typical
    spread of two runs of the reference (the median of max(r, 1/r))."""
    floor = median([max(r, 1 / r) for r in noise if r > 0])
    return min(low, 1 / floor), max(high, floor)


def single_test_run(path):
    """A VELMORA --json run of one test: the run and its test record; stops on failures."""
    with open(path) as source:
        run = json.load(source)
    if run.get("failures") or len(run.get("tests", [])) != 1:
        raise SystemExit(f"VELMORA run failed: {run.get('failures')}")
    return run, run["tests"][0]

