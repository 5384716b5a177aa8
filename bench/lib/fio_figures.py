# SPDX-FileCopyrightText: 2026 The VELMORA developers
#
# SPDX-License-Identifier: MIT

"""The arithmetic of bench/compare-fio: fio's replay logs, one result line per
run, and the closing table.

    fio_figures.py iolog LOG FILE SIZE_MB PASSES read|write
    fio_figures.py fio-line FIO_JSON
    fio_figures.py velmora-line VELMORA_JSON CPU_FILE
    fio_figures.py summary RESULTS_TSV FIXED_CPU_FILE...

A result line is "kbPerSec bytes userSeconds systemSeconds passes"."""
import json
import sys

from stats import (geomean, kb_per_sec, median, median_min_max, noise_band, ratio, read_cpu,
                   single_test_run)

BLOCK_BYTES = 65536
GIB = float(1 << 30)
TESTS = ["write", "read", "rread", "rwrite"]


def write_iolog(log_path, file_path, size_mb, passes, action):
    """The alternating order 0, N-1, 1, N-2, ... once per pass; a write log
    syncs the file after each pass, as VELMORA flushes inside its timing."""
    length = int(size_mb) << 20
    pairs = length >> 17
    lines = ["fio version 2 iolog", f"{file_path} add", f"{file_path} open"]
    for _ in range(int(passes)):
        back = length - BLOCK_BYTES
        for i in range(pairs):
            lines.append(f"{file_path} {action} {i * BLOCK_BYTES} {BLOCK_BYTES}")
            lines.append(f"{file_path} {action} {back} {BLOCK_BYTES}")
            back -= BLOCK_BYTES
        if action == "write":
            lines.append(f"{file_path} sync 0 0")
    lines.append(f"{file_path} close")
    with open(log_path, "w") as log:
        log.write("\n".join(lines) + "\n")


def fio_line(json_path):
    with open(json_path) as source:
        job = json.load(source)["jobs"][-1]
    if job.get("error"):
        raise SystemExit(f"fio job failed with error {job['error']}")
    direction = max(("read", "write"), key=lambda d: job[d]["io_bytes"])
    io_bytes, runtime_ms = job[direction]["io_bytes"], job[direction]["runtime"]
    run_s = job["job_runtime"] / 1000.0
    user_s, sys_s = job["usr_cpu"] / 100.0 * run_s, job["sys_cpu"] / 100.0 * run_s
    print(kb_per_sec(io_bytes, runtime_ms), io_bytes, f"{user_s:.6f}", f"{sys_s:.6f}", 0)


def velmora_line(json_path, cpu_path):
    run, test = single_test_run(json_path)
    if not test["cacheBypassed"]:
        print("warning: VELMORA's cache was not bypassed", file=sys.stderr)
    user_s, sys_s = read_cpu(cpu_path)
    kbps = kb_per_sec(test["bytes"], test["elapsedMs"])
    print(kbps, test["bytes"], f"{user_s:.6f}", f"{sys_s:.6f}", test["passes"])


def load_rows(tsv_path):
    rows = {}
    with open(tsv_path) as tsv:
        for line in tsv:
            rnd, test, side, kbps, nbytes, user, system, passes = line.split()
            rows[(int(rnd), test, side)] = dict(
                kbps=int(kbps), bytes=int(nbytes), user=float(user), sys=float(system),
                passes=int(passes))
    return rows


def summary(tsv_path, fixed_paths):
    rows = load_rows(tsv_path)
    rounds = sorted({r for (r, _, _) in rows if r > 0})
    fixed = [read_cpu(p) for p in fixed_paths]
    fixed_cpu = (median([u for u, _ in fixed]), median([s for _, s in fixed]))
    writes = [rows[(r, "write", "velmora")] for r in rounds if (r, "write", "velmora") in rows]
    # A read test first fills its fresh work file: a write of the test size.
    fill_cpu = (median([w["user"] for w in writes]), median([w["sys"] for w in writes]))

    print(f"{'':7} {'q = VELMORA / fio':30} {'noise floor fio2 / fio1':24} "
          f"{'CPU s/GiB: user+sys (sys)':32} sys")
    print(f"{'test':7} {'median (min..max)':30} {'median (min..max)':24} "
          f"{'VELMORA':15} {'fio':16} ratio")
    verdicts = []
    for test in TESTS:
        counted = [r for r in rounds if all((r, test, s) in rows for s in ("fio1", "velmora", "fio2"))]
        if not counted:
            continue
        qs, noise = [], []
        cpu = dict(v_all=0.0, v_sys=0.0, v_gib=0.0, f_all=0.0, f_sys=0.0, f_gib=0.0)
        overhead = fill_cpu if test in ("read", "rread") else fixed_cpu
        for r in counted:
            f1, v, f2 = rows[(r, test, "fio1")], rows[(r, test, "velmora")], rows[(r, test, "fio2")]
            qs.append(ratio(v["kbps"], geomean([f1["kbps"], f2["kbps"]])))
            noise.append(ratio(f2["kbps"], f1["kbps"]))
            cpu["v_all"] += v["user"] + v["sys"] - sum(overhead)
            cpu["v_sys"] += v["sys"] - overhead[1]
            cpu["v_gib"] += v["bytes"] / GIB
            for f in (f1, f2):
                cpu["f_all"] += f["user"] + f["sys"]
                cpu["f_sys"] += f["sys"]
                cpu["f_gib"] += f["bytes"] / GIB
        v_all, v_sys = cpu["v_all"] / cpu["v_gib"], cpu["v_sys"] / cpu["v_gib"]
        f_all, f_sys = cpu["f_all"] / cpu["f_gib"], cpu["f_sys"] / cpu["f_gib"]
        sys_ratio = ratio(v_sys, f_sys)
        print(f"{test:7} {median_min_max(qs):30} {median_min_max(noise):24} "
              f"{v_all:6.3f} ({v_sys:.3f}) {f_all:8.3f} ({f_sys:.3f}) {sys_ratio:7.2f}")
        low, high = noise_band(noise)
        verdicts.append(f"{test}: q {'holds' if low <= median(qs) <= high else 'MISSED'} "
                        f"(band {low:.3f}..{high:.3f}), sys CPU "
                        f"{'holds' if sys_ratio <= 0.8 else 'MISSED'} ({sys_ratio:.2f} <= 0.80)")
    print(f"VELMORA CPU excludes its fixed costs ({fixed_cpu[0] + fixed_cpu[1]:.3f} s a run) and, "
          f"for the read tests, the fill of the work file ({fill_cpu[0] + fill_cpu[1]:.3f} s).")
    print("targets: " + "; ".join(verdicts))


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "iolog":
        write_iolog(*args)
    elif command == "fio-line":
        fio_line(*args)
    elif command == "velmora-line":
        velmora_line(*args)
    elif command == "summary":
        summary(args[0], args[1:])
    else:
        raise SystemExit(f"unknown command {command}")


if __name__ == "__main__":
    main()
