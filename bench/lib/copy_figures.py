# SPDX-FileCopyrightText: 2026 The VELMORA developers
#
# SPDX-License-Identifier: MIT

"""The arithmetic of bench/compare-copy: one result line per run, the system
calls of a run under strace -c, and the closing table.

    copy_figures.py loop-line LOOP_OUTPUT
    copy_figures.py velmora-line VELMORA_JSON TEST
    copy_figures.py summary RESULTS_TSV STRACE_DIR

A result line is "scaledOperations copies elapsedMs"."""
import json
import os
import sys

from stats import geomean, median, median_min_max, noise_band, ratio, single_test_run

TESTS = [("2k", 2048), ("256k", 262144)]


def loop_line(path):
    with open(path) as out:
        words = out.read().split()
    fields = dict(zip(words[0::2], words[1::2]))
    print(fields["scaledOperations"], fields["copies"], fields["elapsedMs"])


def velmora_line(path, test):
    run, record = single_test_run(path)
    # Operations per minute are the ten-second count times six.
    print(run["pairs"][test]["opsPerMin"] // 6, record["passes"], record["elapsedMs"])


def strace_calls(path):
    """{syscall: calls} from an strace -c table."""
    calls = {}
    with open(path) as table:
        for line in table:
            words = line.split()
            if len(words) < 5 or not words[3].isdigit() or words[-1] == "total":
                continue
            calls[words[-1]] = int(words[3])
    return calls


def copies_in(path):
    with open(path) as out:
        words = out.read().split()
    if words and words[0] == "copies":
        return int(words[1])
    return int(json.loads(" ".join(words))["tests"][0]["passes"])


def per_copy_text(calls, copies):
    busy = sorted(((n / copies, name) for name, n in calls.items() if n / copies >= 0.5),
                  key=lambda item: (-item[0], item[1]))
    return " ".join(f"{name} {count:.1f}" for count, name in busy)


def summary(tsv_path, strace_dir):
    rows = {}
    with open(tsv_path) as tsv:
        for line in tsv:
            rnd, test, side, ops, copies, elapsed = line.split()
            rows[(int(rnd), test, side)] = dict(ops=int(ops), copies=int(copies))
    rounds = sorted({r for (r, _, _) in rows})
    print(f"{'test':5} {'operations VELMORA / C loop':30} {'noise C2 / C1':24} "
          f"{'calls per operation VELMORA':28} {'C loop':7} ratio")
    verdicts = []
    for test, _ in TESTS:
        counted = [r for r in rounds if all((r, test, s) in rows for s in ("c1", "velmora", "c2"))]
        if not counted:
            continue
        qs = [ratio(rows[(r, test, "velmora")]["ops"],
                    geomean([rows[(r, test, "c1")]["ops"], rows[(r, test, "c2")]["ops"]]))
              for r in counted]
        noise = [ratio(rows[(r, test, "c2")]["ops"], rows[(r, test, "c1")]["ops"]) for r in counted]
        per_op = {}
        for side in ("velmora", "c"):
            base = os.path.join(strace_dir, f"{test}.{side}")
            calls, copies = strace_calls(base + ".strace"), copies_in(base + ".out")
            per_op[side] = (sum(calls.values()) / (3 * copies), per_copy_text(calls, copies))
        calls_ratio = ratio(per_op["velmora"][0], per_op["c"][0])
        print(f"{test:5} {median_min_max(qs):30} {median_min_max(noise):24} "
              f"{per_op['velmora'][0]:28.2f} {per_op['c'][0]:7.2f} {calls_ratio:5.2f}")
        print(f"      calls per copy, VELMORA: {per_op['velmora'][1]}")
        print(f"      calls per copy, C loop:  {per_op['c'][1]}")
        low = noise_band(noise)[0]
        verdicts.append(f"{test}: operations {'hold' if median(qs) >= low else 'MISSED'} "
                        f"({median(qs):.3f} >= {low:.3f})")
    print("targets: " + "; ".join(verdicts))


def main():
    command, args = sys.argv[1], sys.argv[2:]
    {"loop-line": loop_line, "velmora-line": velmora_line, "summary": summary}[command](*args)


if __name__ == "__main__":
    main()
