#!/usr/bin/env python3
"""Markdown tables of one lightsource-bench run, read from its JSON.

  build/lightsource-bench --cpu 3 --benchmark_out=run.json
  python3 bench/speed_table.py run.json [--fastest]

Prints the whole frames (each repeated time and each cycled sequence) per
kernel set with each set's ratio to the straightforward design, the resolves
against memcpy + memset of the same buffers and the presentation into client
areas against the fastest set's frame at 23,000 ms. Medians, or with
--fastest the fastest repetitions. Works on the JSON of Google Benchmark and
of the plain stand-in alike.
"""
import argparse
import json
import re
import sys

PEER = "-straight"  # the straightforward design's name ends so: sse2-straight, neon-straight


def load(path):
    with open(path, encoding="utf-8") as f:
        run = json.load(f)
    times = {}
    for b in run.get("benchmarks", []):
        if b.get("error_occurred"):
            continue
        kind = b.get("aggregate_name", "") if b.get("run_type") == "aggregate" else "single"
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b["time_unit"]]
        times.setdefault(b["run_name"], {})[kind] = b["real_time"] * scale
    return run.get("context", {}), times


def micros(times, name, statistic):
    entry = times.get(name, {})
    return entry.get(statistic, entry.get("single"))


def number(v):
    return "–" if v is None else f"{v:,.1f} µs" if v < 100 else f"{v:,.0f} µs"


def ratio(a, b):
    return "–" if a is None or b is None or b <= 0 else f"{a / b:.2f}×"


def in_table_order(names, context):
    """The kernel sets in the table's order (the context lists those that
    can run), then any others as they came."""
    order = context.get("kernel_sets", "").split()
    return sorted(names, key=lambda s: (order.index(s) if s in order else len(order), names.index(s)))


def frame_table(times, statistic, context):
    rows = []
    sets = []
    for name in times:
        m = re.fullmatch(r"BM_(Frame|CycledFrames)/([^/]+)/(\d+)", name)
        if m:
            rows.append((m.group(1), int(m.group(3))))
            if m.group(2) not in sets:
                sets.append(m.group(2))
    sets = in_table_order(sets, context)
    peer = next((s for s in sets if s.endswith(PEER)), None)
    compared = [s for s in sets if s != peer and s != "scalar"]
    head = ["frames", "elapsed ms"] + sets + [f"{s} vs straight" for s in compared]
    lines = ["| " + " | ".join(head) + " |", "|" + "|".join(["---"] * 2 + ["---:"] * (len(head) - 2)) + "|"]
    for family, ms in sorted(set(rows), key=lambda r: (r[0] != "Frame", r[1])):
        t = {s: micros(times, f"BM_{family}/{s}/{ms}", statistic) for s in sets}
        label = "repeated" if family == "Frame" else "cycled"
        cells = [label, f"{ms:,}"] + [number(t[s]) for s in sets]
        cells += [ratio(t.get(peer), t[s]) for s in compared]
        lines.append("| " + " | ".join(cells) + " |")
    return lines


def against(times, statistic, title, baseline_label, baseline, rows):
    base = micros(times, baseline, statistic)
    lines = []
    for label, name in rows:
        t = micros(times, name, statistic)
        if t is not None:
            lines.append(f"- {label}: {number(t)}, {ratio(t, base)} {baseline_label} ({number(base)})")
    return [title] + lines if lines else []


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("json", help="the file --benchmark_out wrote")
    parser.add_argument("--fastest", action="store_true", help="the fastest repetitions instead of the medians")
    args = parser.parse_args()
    try:
        context, times = load(args.json)
    except (OSError, ValueError, KeyError) as e:
        sys.exit(f"speed_table: {args.json}: cannot be read: {e}")
    statistic = "min" if args.fastest else "median"
    print(f"Instruction sets: {context.get('instruction_sets', '?')}; pinned to CPU {context.get('pinned_cpu', '?')}; "
          f"{'fastest repetitions' if args.fastest else 'medians'}.\n")
    print("\n".join(frame_table(times, statistic, context)))
    sets = in_table_order([n.split("/")[1] for n in times if n.startswith("BM_Resolve/")], context)
    fastest = context.get("fastest_kernel_set", "")
    out = against(times, statistic, "\nResolve:", "memcpy + memset", "BM_ResolveBaseline/memcpy_memset",
                  [(s, f"BM_Resolve/{s}") for s in sets])
    presents = []
    for family, note in (("BM_Present", ""), ("BM_PresentEnlarged", ", enlarged"), ("BM_PresentDrawDib", ", DrawDib")):
        areas = [n.split("/")[1] for n in times if n.split("/")[0] == family]
        for area in sorted(areas, key=lambda area: [int(side) for side in area.split("x")]):
            presents.append((area + note, f"{family}/{area}"))
    out += against(times, statistic, "\nPresent (the picture path):", f"the {fastest} frame at 23,000 ms",
                   f"BM_Frame/{fastest}/23000", presents)
    print("\n".join(out))


if __name__ == "__main__":
    main()
