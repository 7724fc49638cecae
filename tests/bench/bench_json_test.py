#!/usr/bin/env python3
"""The benchmark's results as scripts read them: a short run of a few rows
with --benchmark_out, whose JSON names every row as it is registered
(BM_Frame/<set>/<ms>, BM_CycledFrames/<set>/<centre ms>, BM_Present/<w>x<h>)
with a median and a fastest repetition, carries the machine's instruction
sets and the pinned CPU in its context, and makes bench/speed_table.py's
tables; a bad --cpu is refused with one line.

  bench_json_test.py --bench lightsource-bench --table speed_table.py --out FILE.json
                     [--present] [--run-with EMULATOR...]
"""
import argparse
import json
import subprocess
import sys


def fail(message):
    sys.exit("bench_json_test: " + message)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bench", required=True)
    parser.add_argument("--table", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--present", action="store_true", help="the build has the BM_Present rows")
    parser.add_argument("--run-with", nargs="*", default=[])
    args = parser.parse_args()
    bench = args.run_with + [args.bench]

    expected = ["BM_Frame/scalar/23000", "BM_CycledFrames/scalar/60000"]
    if args.present:
        expected.append("BM_Present/320x240")
    run = subprocess.run(bench + ["--cpu", "0", "--benchmark_filter=^(" + "|".join(expected) + ")$",
                                  "--benchmark_repetitions=2", "--benchmark_min_time=0.01",
                                  "--benchmark_out=" + args.out, "--benchmark_out_format=json"],
                         capture_output=True, text=True)
    if run.returncode != 0:
        fail(f"the run ended with {run.returncode}: {run.stderr}")
    if "Instruction sets: " not in run.stdout or "pinned to CPU 0" not in run.stdout:
        fail("the summary does not name the instruction sets and the pinned CPU:\n" + run.stdout)

    with open(args.out, encoding="utf-8") as f:
        results = json.load(f)
    context = results["context"]
    if not context.get("instruction_sets") or context.get("pinned_cpu") != "0":
        fail(f"the context lacks the instruction sets or the pinned CPU: {context}")
    statistics = {}
    for b in results["benchmarks"]:
        if b.get("error_occurred"):
            fail(f"{b['name']}: {b.get('error_message')}")
        if b["run_type"] == "aggregate" and b["real_time"] > 0:
            statistics.setdefault(b["run_name"], set()).add(b["aggregate_name"])
    for name in expected:
        if not {"median", "min"} <= statistics.get(name, set()):
            fail(f"{name}: no median and fastest repetition among {sorted(statistics.items())}")

    table = subprocess.run([sys.executable, args.table, args.out], capture_output=True, text=True, check=True)
    for row in ("| repeated | 23,000 | ", "| cycled | 60,000 | "):
        if row not in table.stdout:
            fail(f"the speed table has no row {row!r}:\n{table.stdout}")

    refused = subprocess.run(bench + ["--cpu", "many"], capture_output=True, text=True)
    lines = refused.stderr.strip().splitlines()
    if refused.returncode != 2 or lines[-1:] != ["lightsource-bench: --cpu many: not a CPU number"]:
        fail(f"--cpu many gave exit code {refused.returncode} and {refused.stderr!r}")


if __name__ == "__main__":
    main()
