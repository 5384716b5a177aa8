# SPDX-FileCopyrightText: 2026 The VELMORA developers
#
# SPDX-License-Identifier: MIT

"""compare-f3's table: per fake drive, f3's and VELMORA's sectors of each
class, usable size, speeds and CPU seconds per GB verified.

    f3_figures.py RESULTS_DIR

RESULTS_DIR holds, per case NAME (listed in RESULTS_DIR/cases): NAME.f3write
and NAME.f3read (f3's output), their .cpu files (rusage.py's), NAME.bytes
(what f3write wrote) and NAME.velmora (velmora-capacity-check --figures; for
a kept run NAME.velmora-keep, the write)."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from stats import read_cpu  # noqa: E402

MIB = 1 << 20
SECTOR = 512
CLASSES = ["ok", "corrupted", "changed", "overwritten", "stale", "unreadable"]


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
    speed = lambda text, what: float(re.search(rf"Average {what} speed: ([\d.]+) MB/s", text).group(1))
    read_bytes = sum(counts[c] for c in ["ok", "corrupted", "changed", "overwritten"]) * SECTOR
    return {
        "counts": counts,
        "usable": counts["ok"] * SECTOR,
        "write_mbps": speed(write, "writing") * MIB / 1e6,
        "read_mbps": speed(read, "reading") * MIB / 1e6,
        "write_cpu": sum(read_cpu(base + ".f3write.cpu")),
        "read_cpu": sum(read_cpu(base + ".f3read.cpu")),
        "read_bytes": read_bytes,
    }


def velmora_figures(base):
    values = {}
    for path in [base + ".velmora-keep", base + ".velmora"]:
        if not os.path.exists(path):
            continue
        with open(path) as out:
            for line in out:
                parts = line.split()
                if len(parts) == 2 and re.fullmatch(r"[-\d.]+", parts[1]):
                    key = parts[0] if path.endswith(".velmora") else "keep-" + parts[0]
                    values[key] = float(parts[1])
            if path.endswith(".velmora"):
                out.seek(0)
                values["verdict"] = out.readline().strip()
    kept = "keep-write-mbps" in values
    return {
        "counts": {c: int(values.get(c, 0)) for c in CLASSES},
        "usable": int(values.get("usable-bytes", 0)),
        "write_mbps": values["keep-write-mbps" if kept else "write-mbps"],
        "read_mbps": values.get("read-mbps", 0),
        "write_cpu": values["keep-write-cpu-seconds" if kept else "write-cpu-seconds"],
        "read_cpu": values.get("read-cpu-seconds", 0),
        "read_bytes": int(values.get("read-bytes", 0)),
        "verdict": values.get("verdict", ""),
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
            print(f"\n{name}: {int(written.read()) / MIB:.0f} MiB written by each")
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
