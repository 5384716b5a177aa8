# SPDX-FileCopyrightText: 2026 The VELMORA developers
#
# SPDX-License-Identifier: MIT

"""The arithmetic of bench/compare-fio-depth: one result line per run and the
closing table.

    fio_depth_figures.py fio-line FIO_JSON
    fio_depth_figures.py velmora-line VELMORA_JSON CPU_FILE
    fio_depth_figures.py velmora-memory VELMORA_JSON
    fio_depth_figures.py summary RESULTS_TSV FIXED_TSV SECONDS WARMUP

A result line is "mbPerSec p99Us transfers userSeconds systemSeconds": MB/s
in 10^6 bytes per second, the 99th percentile of the completion latency and
the transfers of the timed interval; the CPU seconds are fio's own for that
interval, and VELMORA's process's for the whole run."""
import json
import sys

from stats import geomean, median, median_min_max, noise_band, ratio, read_cpu, single_test_run

ROWS = [f"{test}-{direction}" for test in ("seq1m-q8t1", "seq1m-q1t1", "rnd4k-q32t1", "rnd4k-q1t1")
        for direction in ("read", "write")]


def caption(row):
    """"rnd4k-q32t1-read" -> "RND4K Q32T1 Read"."""
    kind, depth, direction = row.split("-")
    return f"{kind.upper()} {depth.upper()} {direction.capitalize()}"


def fio_line(json_path):
    with open(json_path) as source:
        run = json.load(source)
    job = run["jobs"][-1]
    if job.get("error"):
        raise SystemExit(f"fio job failed with error {job['error']}")
    direction = max(("read", "write"), key=lambda d: job[d]["io_bytes"])
    side = job[direction]
    runtime_ms = side["runtime"]
    mbps = side["io_bytes"] / (runtime_ms / 1000.0) / 1e6 if runtime_ms else 0.0
    # lat_ns: from submission to completion, as VELMORA times a transfer.
    p99_us = side["lat_ns"]["percentile"]["99.000000"] / 1e3
    # usr_cpu and sys_cpu are shares of the job's runtime after its ramp.
    run_s = job["job_runtime"] / 1000.0
    user_s, sys_s = job["usr_cpu"] / 100.0 * run_s, job["sys_cpu"] / 100.0 * run_s
    print(f"{mbps:.3f} {p99_us:.3f} {side['total_ios']} {user_s:.6f} {sys_s:.6f}")


def velmora_line(json_path, cpu_path):
    run, test = single_test_run(json_path)
    if not test["cacheBypassed"]:
        print("warning: VELMORA's cache was not bypassed", file=sys.stderr)
    if run["engine"] != "io_uring":
        print(f"warning: VELMORA ran on its {run['engine']} engine", file=sys.stderr)
    user_s, sys_s = read_cpu(cpu_path)
    print(f"{test['mbPerSec']:.3f} {test['p99LatencyUs']:.3f} {test['transfers']} "
          f"{user_s:.6f} {sys_s:.6f}")


def velmora_memory(json_path):
    run, _ = single_test_run(json_path)
    print(f"engine {run['engine']}, buffer in {run['bufferMemory']}")


def load(tsv_path, keys):
    rows = {}
    with open(tsv_path) as tsv:
        for line in tsv:
            words = line.split()
            key, (mbps, p99, transfers, user, system) = tuple(words[:keys]), words[keys:]
            rows.setdefault(key, []).append(dict(
                mbps=float(mbps), p99=float(p99), transfers=int(transfers),
                cpu=float(user) + float(system), sys=float(system)))
    return rows


def summary(tsv_path, fixed_path, seconds, warmup):
    runs = {(int(r), row, side): v[0] for (r, row, side), v in load(tsv_path, 3).items()}
    fixed = {row: v for (row,), v in load(fixed_path, 1).items()}
    # The warm-up's transfers are not counted by either side; VELMORA's CPU
    # covers them, so they are counted at the timed interval's rate.
    whole_run = (float(seconds) + float(warmup)) / float(seconds)
    rounds = sorted({r for (r, _, _) in runs if r > 0})

    print(f"{'':17} {'MB/s':45} {'p99 latency':45} CPU s per 10^6 transfers")
    print(f"{'':17} {'q = VELMORA / fio':22} {'noise fio2 / fio1':22} {'q = VELMORA / fio':22} "
          f"{'noise fio2 / fio1':22} user+sys (sys)")
    print(f"{'test':17} {'median (min..max)':22} {'median (min..max)':22} {'median (min..max)':22} "
          f"{'median (min..max)':22} {'VELMORA':14} {'fio':14} ratio")
    verdicts = []
    for row in ROWS:
        counted = [r for r in rounds if all((r, row, s) in runs for s in ("fio1", "velmora", "fio2"))]
        if not counted or row not in fixed:
            continue
        base = dict(cpu=median([f["cpu"] for f in fixed[row]]), sys=median([f["sys"] for f in fixed[row]]),
                    transfers=median([f["transfers"] for f in fixed[row]]))
        q_mb, noise_mb, q_p99, noise_p99 = [], [], [], []
        v_cpu = v_sys = v_n = f_cpu = f_sys = f_n = 0.0
        for r in counted:
            f1, v, f2 = runs[(r, row, "fio1")], runs[(r, row, "velmora")], runs[(r, row, "fio2")]
            q_mb.append(ratio(v["mbps"], geomean([f1["mbps"], f2["mbps"]])))
            noise_mb.append(ratio(f2["mbps"], f1["mbps"]))
            q_p99.append(ratio(v["p99"], geomean([f1["p99"], f2["p99"]])))
            noise_p99.append(ratio(f2["p99"], f1["p99"]))
            v_cpu += v["cpu"] - base["cpu"]
            v_sys += v["sys"] - base["sys"]
            v_n += v["transfers"] * whole_run - base["transfers"]
            for f in (f1, f2):
                f_cpu += f["cpu"]
                f_sys += f["sys"]
                f_n += f["transfers"]
        v_per, v_sys_per = ratio(v_cpu, v_n) * 1e6, ratio(v_sys, v_n) * 1e6
        f_per, f_sys_per = ratio(f_cpu, f_n) * 1e6, ratio(f_sys, f_n) * 1e6
        cpu_ratio = ratio(v_per, f_per)
        print(f"{caption(row):17} {median_min_max(q_mb):22} {median_min_max(noise_mb):22} "
              f"{median_min_max(q_p99):22} {median_min_max(noise_p99):22} "
              f"{v_per:5.1f} ({v_sys_per:5.1f}) {f_per:5.1f} ({f_sys_per:5.1f}) {cpu_ratio:5.2f}")
        low, high = noise_band(noise_mb)
        q = median(q_mb)
        verdicts.append(f"{caption(row)}: MB/s q {q:.3f} {'holds' if low <= q <= high else 'MISSED'} "
                        f"(band {low:.3f}..{high:.3f}), CPU "
                        f"{'holds' if cpu_ratio <= 1.0 else 'MISSED'} ({cpu_ratio:.2f} <= 1.00)")
    print("VELMORA's CPU is its process's (wait4) less its fixed costs: the median of three runs of")
    print("the same test with --seconds 1 --warmup 0 (start, buffers, the work file written), whose")
    print(f"transfers are taken out too; its warm-up's transfers are counted at the timed rate (x {whole_run:.3f}).")
    print("targets:")
    for verdict in verdicts:
        print("  " + verdict)


def main():
    command, args = sys.argv[1], sys.argv[2:]
    commands = {"fio-line": fio_line, "velmora-line": velmora_line,
                "velmora-memory": velmora_memory, "summary": summary}
    if command not in commands:
        raise SystemExit(f"unknown command {command}")
    commands[command](*args)


if __name__ == "__main__":
    main()
