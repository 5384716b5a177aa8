# SPDX-FileCopyrightText: 2026 The VELMORA developers
#
# SPDX-License-Identifier: MIT

"""The checker's benchmark figures: the median GB/s of each benchmark on one
core and the ratios to the references.

    checker_figures.py BENCHMARK_JSON"""
import json
import sys

TARGET_GB_PER_SEC = 2.0
# Each benchmark against the reference pass over the same bytes.
REFERENCES = {
    "check/intact": "reference/read",
    "check/overwritten": "reference/read",
    "check/corrupted": "reference/read",
    "fill": "reference/write",
}


def main():
    with open(sys.argv[1]) as results:
        report = json.load(results)
    medians = {}
    for entry in report["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            medians[entry["run_name"]] = entry["bytes_per_second"] / 1e9
    print(f"{'benchmark':<20} {'GB/s (1 core)':>14} {'ratio':>8}  reference")
    for name, reference in REFERENCES.items():
        speed = medians[name]
        ratio = speed / medians[reference]
        mark = "" if speed >= TARGET_GB_PER_SEC else f"  BELOW {TARGET_GB_PER_SEC} GB/s"
        print(f"{name:<20} {speed:>14.2f} {ratio:>8.2f}  {reference} ({medians[reference]:.2f} GB/s){mark}")


if __name__ == "__main__":
    main()
