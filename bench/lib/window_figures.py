# SPDX-FileCopyrightText: 2026 The VELMORA developers
#
# SPDX-License-Identifier: MIT

"""The measurements of bench/window: start-up to the first paint and peak
memory of the main window against the bare dialog, and the event loop's worst
lateness during DISK runs. The programs print what their probe saw (see
bench/window_probe.h); the time of the start and the peak memory are taken here.

    window_figures.py VELMORA BARE_DIALOG DRIVE_DIR STARTS DISK_RUNS"""
import os
import subprocess
import sys
import time

from stats import median, median_min_max, ratio

STALL_TARGET_MS = 50.0


def probe_run(program, mode, drive=None, timeout_s=600):
    """Runs program with its probe; returns (probe's words, peak RSS in KiB, start ns)."""
    env = dict(os.environ, VELMORA_BENCH_PROBE=mode)
    if drive:
        env["VELMORA_BENCH_PROBE_DRIVE"] = drive
    start_ns = time.monotonic_ns()
    child = subprocess.Popen([program], env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
    deadline = time.monotonic() + timeout_s
    words = {}
    for line in child.stdout:
        parts = line.split()
        words.update(zip(parts[0::2], parts[1::2]))
        if time.monotonic() > deadline:
            child.kill()
            break
    _, status, usage = os.wait4(child.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{program} ended with status {os.waitstatus_to_exitcode(status)}")
    return words, usage.ru_maxrss, start_ns


def startup(program):
    words, peak_kib, start_ns = probe_run(program, "startup")
    if "firstPaintNs" not in words:
        raise SystemExit(f"{program} never painted")
    return (int(words["firstPaintNs"]) - start_ns) / 1e6, peak_kib


def main():
    velmora, bare, drive, starts, disk_runs = sys.argv[1:6]
    programs = {"VELMORA": velmora, "bare dialog": bare}
    for program in programs.values():
        startup(program)  # warm-up: libraries and fonts into the cache
    times = {name: [] for name in programs}
    peaks = {name: [] for name in programs}
    for _ in range(int(starts)):
        for name, program in programs.items():
            ms, kib = startup(program)
            times[name].append(ms)
            peaks[name].append(kib)

    lateness = []
    for _ in range(int(disk_runs)):
        words, _, _ = probe_run(velmora, "disk", drive)
        if "worstLatenessUs" not in words:
            raise SystemExit("the DISK run did not report its event loop's lateness")
        lateness.append(int(words["worstLatenessUs"]) / 1000.0)

    for name in programs:
        print(f"{name:12} first paint {median(times[name]):7.1f} ms "
              f"({min(times[name]):.1f}..{max(times[name]):.1f}), "
              f"peak RSS {median(peaks[name]) / 1024:6.1f} MiB")
    start_ratio = ratio(median(times["VELMORA"]), median(times["bare dialog"]))
    memory_ratio = ratio(median(peaks["VELMORA"]), median(peaks["bare dialog"]))
    per_start = [ratio(v, b) for v, b in zip(times["VELMORA"], times["bare dialog"])]
    print(f"start-up VELMORA / bare: {start_ratio:.3f} (pairs {median_min_max(per_start)})")
    print(f"peak memory VELMORA / bare: {memory_ratio:.3f}")
    print("worst 10 ms timer lateness per DISK run: "
          + ", ".join(f"{ms:.1f} ms" for ms in lateness))
    print(f"targets: start-up {'holds' if start_ratio <= 1.3 else 'MISSED'} "
          f"({start_ratio:.2f} <= 1.30); memory {'holds' if memory_ratio <= 1.2 else 'MISSED'} "
          f"({memory_ratio:.2f} <= 1.20); stall {'holds' if max(lateness) <= STALL_TARGET_MS else 'MISSED'} "
          f"({max(lateness):.1f} ms <= {STALL_TARGET_MS:.0f} ms)")


if __name__ == "__main__":
    main()
