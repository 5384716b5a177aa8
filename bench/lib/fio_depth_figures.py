# SPDX-FileCopyrightText: 2026 The VELMORA developers
#
# SPDX-License-Identifier: MIT

"""The arithmetic of bench/compare-fio-depth: one result line per run and the
closing table.

    fio_depth_figures.py fio-line FIO_JSON
    fio_depth_figures.py velmora-line VELMORA_JSON ROW
    fio_depth_figures.py fio-cpu FIO_JSON CPU_FILE
    fio_depth_figures.py velmora-cpu VELMORA_JSON CPU_FILE
    fio_depth_figures.py velmora-memory VELMORA_JSON
    fio_depth_figures.py summary RESULTS_TSV CPU_TSV ROWS LONG SHORT
    fio_depth_figures.py sweep RESULTS_TSV CPU_TSV ROWS

A result line is "mbPerSec p50Us p99Us p999Us transfers" of one test's timed
interval: MB/s in 10^6 bytes per second and the percentiles of the latency
from issue to completion. A CPU line is "transfers userSeconds systemSeconds":
every transfer of the run's timed intervals and the whole process's CPU
(rusage.py), start, file and warm-up included; the summary takes a short run
from a long one of the same test, so that all of those cancel out. ROWS is a
comma list such as "rnd4k-q32t1-read,rnd4k-q32t1-mix"."""
import json
import math
import sys

from stats import geomean, median, noise_band, ratio, read_cpu

# VELMORA aims at no more than this share of fio's CPU per transfer.
CPU_TARGET = 0.9

FIGURES = ("mbps", "p50", "p99", "p999")
# The figures judged under the table: caption, and the band its median q should
# lie in before widening to fio's noise.
BANDS = {"mbps": ("MB/s", 0.95, 1.05), "p99": ("p99", 0.90, 1.10)}
SIDES = ("read", "write", "trim", "mixed")


def caption(row):
    """"rnd4k-q32t1-read" -> "RND4K Q32T1 Read"."""
    kind, depth, direction = row.split("-")
    return f"{kind.upper()} {depth.upper()} {direction.capitalize()}"


def load_json(path, what):
    try:
        with open(path) as source:
            return json.load(source)
    except (OSError, ValueError) as error:
        raise SystemExit(f"no {what} JSON in {path}: {error}")


def fio_jobs(json_path):
    jobs = load_json(json_path, "fio")["jobs"]
    for job in jobs:
        if job.get("error"):
            raise SystemExit(f"fio job {job['jobname']} failed with error {job['error']}")
    return jobs


def fio_line(json_path):
    # The last job is the test's (a run of one test has one, group_reporting on).
    job = fio_jobs(json_path)[-1]
    # A mixed test reports reads and writes as one ("mixed", unified_rw_reporting);
    # otherwise the direction that moved the bytes.
    direction = "mixed" if "mixed" in job else max(("read", "write"), key=lambda d: job[d]["io_bytes"])
    side = job[direction]
    runtime_ms = side["runtime"]
    mbps = side["io_bytes"] / (runtime_ms / 1000.0) / 1e6 if runtime_ms else 0.0
    # lat_ns: from submission to completion, as VELMORA times a transfer.
    percentiles = side["lat_ns"]["percentile"]
    p50, p99, p999 = (percentiles[key] / 1e3 for key in ("50.000000", "99.000000", "99.900000"))
    print(f"{mbps:.3f} {p50:.3f} {p99:.3f} {p999:.3f} {side['total_ios']}")


def velmora_run(json_path):
    run = load_json(json_path, "velmora-cli")
    if run.get("failures") or not run.get("tests"):
        raise SystemExit(f"VELMORA run failed: {run.get('failures')}")
    if not run["engine"].startswith("io_uring"):
        print(f"warning: VELMORA ran on its {run['engine']} engine", file=sys.stderr)
    return run


def velmora_line(json_path, row):
    tests = [t for t in velmora_run(json_path)["tests"] if t["test"] == row]
    if len(tests) != 1:
        raise SystemExit(f"VELMORA's run has no test {row}")
    test = tests[0]
    if not test["cacheBypassed"]:
        print(f"warning: VELMORA's cache was not bypassed in {row}", file=sys.stderr)
    print(f"{test['mbPerSec']:.3f} {test['p50LatencyUs']:.3f} {test['p99LatencyUs']:.3f} "
          f"{test['p999LatencyUs']:.3f} {test['transfers']}")


def fio_cpu(json_path, cpu_path):
    transfers = sum(job[side]["total_ios"] for job in fio_jobs(json_path) for side in SIDES if side in job)
    user_s, sys_s = read_cpu(cpu_path)
    print(f"{transfers} {user_s:.6f} {sys_s:.6f}")


def velmora_cpu(json_path, cpu_path):
    transfers = sum(test["transfers"] for test in velmora_run(json_path)["tests"])
    user_s, sys_s = read_cpu(cpu_path)
    print(f"{transfers} {user_s:.6f} {sys_s:.6f}")


def velmora_memory(json_path):
    run = velmora_run(json_path)
    print(f"engine {run['engine']}, buffer in {run['bufferMemory']}")


def load_results(tsv_path):
    """{(round, row, side): {mbps, p50, p99, p999, transfers}} of the timed runs."""
    runs = {}
    with open(tsv_path) as tsv:
        for line in tsv:
            r, row, side, *values = line.split()
            figures = dict(zip(FIGURES, map(float, values[:4])), transfers=int(values[4]))
            runs[(int(r), row, side)] = figures
    return runs


def load_cpu(tsv_path):
    """{(round, row, side): (transfers, cpuSeconds)} of the CPU runs."""
    runs = {}
    with open(tsv_path) as tsv:
        for line in tsv:
            r, row, side, transfers, user, system = line.split()
            runs[(int(r), row, side)] = (int(transfers), float(user) + float(system))
    return runs


def per_million(runs, r, row, program):
    """CPU seconds per 10^6 transfers of one round: the long run less the short run;
    NaN when either is missing or the long run moved no more transfers."""
    long_run, short_run = runs.get((r, row, f"{program}-long")), runs.get((r, row, f"{program}-short"))
    if not long_run or not short_run or long_run[0] <= short_run[0]:
        return math.nan
    return (long_run[1] - short_run[1]) / (long_run[0] - short_run[0]) * 1e6


def finite(values):
    return [v for v in values if not math.isnan(v)]


def band_verdict(label, qs, noise, low, high):
    """Whether a figure's median q lies in low..high widened to fio's noise."""
    low, high = noise_band(noise, low, high)
    q = median(qs)
    return (f"{label} q {q:.3f} ({min(qs):.3f}..{max(qs):.3f}) "
            f"{'holds' if low <= q <= high else 'MISSED'} (band {low:.3f}..{high:.3f})")


def cell(value, width, digits):
    return f"{'-':>{width}}" if math.isnan(value) else f"{value:{width}.{digits}f}"


def summary(tsv_path, cpu_path, rows, long_s, short_s):
    runs = load_results(tsv_path)
    cpu_runs = load_cpu(cpu_path)
    rows = rows.split(",")
    rounds = sorted({r for (r, _, _) in runs if r > 0})
    width = max(len(caption(row)) for row in rows)

    print(f"{'':{width}}  {'MB/s':21}  {'p50 latency':13}  {'p99 latency':13}  {'p99.9 latency':13}  "
          "CPU s per 10^6 transfers")
    print(f"{'test':{width}}  {'fio':>8} {'q':>5} {'noise':>6}" + f"  {'q':>6} {'noise':>6}" * 3 +
          f"  {'VELMORA':>8} {'fio':>8} {'q':>6}")
    verdicts, unmeasured = [], []
    for row in rows:
        counted = [r for r in rounds if all((r, row, s) in runs for s in ("fio1", "velmora", "fio2"))]
        if not counted:
            continue
        q, noise = {f: [] for f in FIGURES}, {f: [] for f in FIGURES}
        fio_mbps = []
        for r in counted:
            f1, v, f2 = runs[(r, row, "fio1")], runs[(r, row, "velmora")], runs[(r, row, "fio2")]
            fio_mbps += [f1["mbps"], f2["mbps"]]
            for f in FIGURES:
                q[f].append(ratio(v[f], geomean([f1[f], f2[f]])))
                noise[f].append(ratio(f2[f], f1[f]))
        v_cpu = [per_million(cpu_runs, r, row, "velmora") for r in counted]
        f_cpu = [per_million(cpu_runs, r, row, "fio") for r in counted]
        for program, figures in (("VELMORA", v_cpu), ("fio", f_cpu)):
            missing = sum(math.isnan(f) for f in figures)
            if missing:
                unmeasured.append(f"{caption(row)}, {program}: {missing} of {len(figures)} rounds")
        q_cpu = finite([ratio(v, f) for v, f in zip(v_cpu, f_cpu)])
        v_cpu, f_cpu = median(finite(v_cpu)), median(finite(f_cpu))
        cpu_q = median(q_cpu)
        line = f"{caption(row):{width}}  {median(fio_mbps):8.1f} {median(q['mbps']):5.3f} {median(noise['mbps']):6.3f}"
        for f in FIGURES[1:]:
            line += f"  {median(q[f]):6.3f} {median(noise[f]):6.3f}"
        line += f"  {cell(v_cpu, 8, 2)} {cell(f_cpu, 8, 2)} {cell(cpu_q, 6, 3)}"
        print(line)

        verdict = f"{caption(row)}: " + ", ".join(
            band_verdict(label, q[f], noise[f], low, high) for f, (label, low, high) in BANDS.items())
        if math.isnan(cpu_q):
            verdict += ", CPU not measured"
        else:
            verdict += (f", CPU q {cpu_q:.3f} ({min(q_cpu):.3f}..{max(q_cpu):.3f}) "
                        f"{'holds' if cpu_q <= CPU_TARGET else 'MISSED'} (<= {CPU_TARGET:.3f})")
        verdicts.append(verdict)
    print(f"Medians over {len(rounds)} rounds. q = VELMORA / fio (the geometric mean of fio's runs before")
    print("and after VELMORA's); noise = fio2 / fio1, the spread of the same fio run twice. Latency:")
    print("issue to completion (VELMORA) and submission to completion (fio's lat_ns). fio: its MB/s.")
    print(f"CPU: user+sys of the whole process (wait4) in a {long_s} s run less a {short_s} s run of the same")
    print("test, over the difference in transfers, for each side and round; start-up, the file and")
    print("the warm-up cancel out. Mix rows: over the test's Read and Mix together (velmora-cli runs a")
    print("Mix only after its Read; fio runs the same two jobs in one process).")
    if unmeasured:
        print("CPU left out where the long run moved no more transfers than the short one:")
        print("  " + "; ".join(unmeasured))
    print("targets:")
    for verdict in verdicts:
        print("  " + verdict)


def sweep(tsv_path, cpu_path, rows):
    """The thread sweep's rows side by side in absolute figures: IOPS, p99 and CPU
    per transfer of each side, medians over the counted rounds."""
    runs = load_results(tsv_path)
    cpu_runs = load_cpu(cpu_path)
    rounds = sorted({r for (r, _, _) in runs if r > 0})
    print("the sweep, absolute: IOPS, p99 in µs, CPU µs per transfer (medians; fio: both its runs)")
    print(f"{'threads':>7}  {'fio IOPS':>9} {'VELMORA':>9} {'q':>6}  {'fio p99':>8} {'VELMORA':>8} {'q':>6}"
          f"  {'fio CPU':>7} {'VELMORA':>7} {'q':>6}")
    for row in rows.split(","):
        counted = [r for r in rounds if all((r, row, s) in runs for s in ("fio1", "velmora", "fio2"))]
        if not counted:
            continue
        block = 4096  # the sweep's rows are 4 KiB transfers
        fio = [runs[(r, row, s)] for r in counted for s in ("fio1", "fio2")]
        ours = [runs[(r, row, "velmora")] for r in counted]
        iops = [median([run["mbps"] for run in side]) * 1e6 / block for side in (fio, ours)]
        p99 = [median([run["p99"] for run in side]) for side in (fio, ours)]
        cpu = [median(finite([per_million(cpu_runs, r, row, program) for r in counted]))
               for program in ("fio", "velmora")]
        threads = row.split("-")[1].split("t")[1]
        print(f"{threads:>7}  {iops[0]:9.0f} {iops[1]:9.0f} {ratio(iops[1], iops[0]):6.3f}"
              f"  {p99[0]:8.0f} {p99[1]:8.0f} {ratio(p99[1], p99[0]):6.3f}"
              f"  {cell(cpu[0], 7, 2)} {cell(cpu[1], 7, 2)} {cell(ratio(cpu[1], cpu[0]), 6, 3)}")


def main():
    command, args = sys.argv[1], sys.argv[2:]
    commands = {"caption": lambda row: print(caption(row)), "fio-line": fio_line,
                "velmora-line": velmora_line, "fio-cpu": fio_cpu, "velmora-cpu": velmora_cpu,
                "velmora-memory": velmora_memory, "summary": summary, "sweep": sweep}
    if command not in commands:
        raise SystemExit(f"unknown command {command}")
    commands[command](*args)


if __name__ == "__main__":
    main()
