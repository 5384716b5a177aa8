# SPDX-FileCopyrightText: 2026 The VELMORA developers
#
# SPDX-License-Identifier: MIT

"""compare-f3's table: per fake drive, f3's and VELMORA's sectors of each
class, usable size, speeds and CPU seconds per GB verified.

    f3_figures.py RESULTS_DIR

RESULTS_DIR holds, per case NAME (listed in RESULTS_DIR/cases): NAME.f3write
and NAME.f3read (f3's output), NAME.bytes (what f3write wrote),
NAME.velmora-keep and NAME.velmora (the JSON of velmora-cli --profile verify
--keep, the write, and of --verify-kept, the read-back), and the .cpu files
(rusage.py's) of all four."""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from stats import read_cpu  # noqa: E402

MIB = 1 << 20
SECTOR = 512
CLASSES = ["ok", "corrupted", "changed", "overwritten", "stale", "unreadable"]


# f3's speeds come in its own binary units, as large as they are.
F3_UNITS = {"KB/s": 1 << 10, "MB/s": 1 << 20, "GB/s": 1 << 30, "TB/s": 1 << 40}


def f3_speed(text, what):
    """f3's "Average WHAT speed: 1.03 GB/s" in MB/s (10^6 bytes a second)."""
    found = re.search(rf"Average {what} speed: ([\d.]+) ([KMGT]B/s)", text)
    return float(found.group(1)) * F3_UNITS[found.group(2)] / 1e6 if found else float("nan")


def f3_figures(base):
    with open(base + ".f3read") as out:
        read = out.read()
    with open(base + ".f3write") as out:
        write = out.read()
    counts = dict.fromkeys(CLASSES, 0)
    for line in re.findall(r"Validating file .*?(\d+)/\s*(\d+)/\s*(\d+)/\s*(\d+)", read):
        for name, value in zip(["ok", "corrupted", "changed", "overwritten"], line):
            counts[name] += int(value)
    counts["stale"] = counts["unreadable"] = None  # f3 has no such class
    read_bytes = sum(counts[c] for c in ["ok", "corrupted", "changed", "overwritten"]) * SECTOR
    return {
        "counts": counts,
        "usable": counts["ok"] * SECTOR,
        "write_mbps": f3_speed(write, "writing"),
        "read_mbps": f3_speed(read, "reading"),
        "write_cpu": sum(read_cpu(base + ".f3write.cpu")),
        "read_cpu": sum(read_cpu(base + ".f3read.cpu")),
        "read_bytes": read_bytes,
    }


def run_json(path):
    try:
        with open(path) as out:
            return json.load(out)
    except (OSError, ValueError):
        return {}


def velmora_figures(base):
    write, read = run_json(base + ".velmora-keep"), run_json(base + ".velmora")
    return {
        "counts": {c: int(read.get(c + "Sectors", 0)) for c in CLASSES},
        "usable": int(read.get("usableBytes", 0)),
        "write_mbps": write.get("writeMbPerSec") or 0,
        "read_mbps": read.get("readMbPerSec") or 0,
        "write_cpu": sum(read_cpu(base + ".velmora-keep.cpu")),
        "read_cpu": sum(read_cpu(base + ".velmora.cpu")),
        "written_bytes": int(write.get("writtenBytes", 0)),
        "read_bytes": int(read.get("readBytes", 0)),
        "verdict": read.get("verdictText", "no read-back: see " + base + ".velmora.err"),
    }


def cell(value):
    return "-" if value is None else f"{value:,}"


def per_gb(cpu, read_bytes):
    return cpu / (read_bytes / 1e9) if read_bytes else float("nan")


def main():
    results = sys.argv[1]
    with open(os.path.join(results, "cases")) as cases:
        names = [line.split()[0] for line in cases if line.strip()]
    for name in names:
        base = os.path.join(results, name)
        f3, velmora = f3_figures(base), velmora_figures(base)
        with open(base + ".bytes") as written:
            f3_bytes = int(written.read())
        print(f"\n{name}: {f3_bytes / MIB:.2f} MiB written by f3, "
              f"{velmora['written_bytes'] / MIB:.2f} MiB by VELMORA")
        print(f"  {'':<28} {'f3':>14} {'VELMORA':>14}")
        for c in CLASSES:
            print(f"  {c + ' (sectors)':<28} {cell(f3['counts'][c]):>14} {cell(velmora['counts'][c]):>14}")
        print(f"  {'usable (MiB)':<28} {f3['usable'] / MIB:>14.2f} {velmora['usable'] / MIB:>14.2f}")
        for key, label in [("write_mbps", "write MB/s"), ("read_mbps", "read MB/s")]:
            print(f"  {label:<28} {f3[key]:>14.1f} {velmora[key]:>14.1f}")
        for key, label in [("write_cpu", "write CPU s per GB"), ("read_cpu", "read CPU s per GB verified")]:
            print(f"  {label:<28} {per_gb(f3[key], f3['read_bytes']):>14.3f} "
                  f"{per_gb(velmora[key], velmora['read_bytes']):>14.3f}")
        print(f"  VELMORA: {velmora['verdict']}")


if __name__ == "__main__":
    main()
