#!/usr/bin/env python3
"""Measures how much faster the frames tool draws a sequence with its
worker processes than with one process: the same frames with --jobs 1 and
with the default (one worker per processor the tool may use), on all the
processors the script may use and on a smaller set of them, as taskset -c
would give it. The runs take turns, round after round, so that other work
on the machine weighs on every setting alike; the best of the rounds
counts (other work only ever adds time), the median is shown beside it.

A figure, not a test: nothing here passes or fails on a number.
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def parse_cpus(text):
    """'0,1' or '0-3,8' as a set of processor numbers."""
    cpus = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        cpus.update(range(int(first), int(last or first) + 1))
    return cpus


def arguments():
    parser = argparse.ArgumentParser(
        prog="tools/measure_jobs.py",
        description=__doc__.split("\n\n")[0],
        epilog="A figure, not a test: nothing here passes or fails on a number.")
    parser.add_argument("--frames-tool", default=os.path.join(ROOT, "build", "lightsource-frames"),
                        help="the tool to measure (default: build/lightsource-frames)")
    parser.add_argument("--logo", default=os.path.join(ROOT, "assets", "lgo320.bmp"))
    parser.add_argument("--ms", default="0:59940:60",
                        help="the frames' times (default 0:59940:60: 1,000 frames over the first minute)")
    parser.add_argument("--output", choices=("png", "rgb565"), default="png",
                        help="png: a PNG file per frame (the default); rgb565: the raw frames"
                             " streamed into a pipe the script empties")
    parser.add_argument("--cpus", action="append", type=parse_cpus, metavar="LIST",
                        help="a set of processors to run on, as taskset -c takes it (0,1 or 0-3);"
                             " may be given again; default: all the script may use, and 0,1")
    parser.add_argument("--rounds", type=int, default=5, help="runs of each setting (default 5)")
    parser.add_argument("--folder", help="where the files go (default: a fresh temporary folder)")
    return parser.parse_args()


def run_once(args, cpus, jobs, folder):
    """Wall and CPU seconds of one run."""
    command = [args.frames_tool, "--logo", args.logo, "--ms", args.ms]
    if args.output == "png":
        command += ["--png", os.path.join(folder, "f{ms:010}.png")]
    else:
        command += ["--rgb565", "-"]
    if jobs is not None:
        command += ["--jobs", str(jobs)]
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    tool = subprocess.Popen(command, stdout=subprocess.PIPE if args.output == "rgb565" else None,
                            preexec_fn=lambda: os.sched_setaffinity(0, cpus))
    if tool.stdout is not None:
        piece = bytearray(1 << 20)
        while tool.stdout.readinto(piece):
            pass
    if tool.wait() != 0:
        sys.exit("measure_jobs: %s ended with exit code %d" % (" ".join(command), tool.returncode))
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    return wall, cpu


def main():
    args = arguments()
    if not os.access(args.frames_tool, os.X_OK):
        sys.exit("measure_jobs: %s is not there (cmake --build build --target lightsource-frames)"
                 % args.frames_tool)
    usable = os.sched_getaffinity(0)
    sets = args.cpus or [usable] + ([{0, 1}] if {0, 1} < usable else [])
    for cpus in sets:
        if not cpus <= usable:
            sys.exit("measure_jobs: processors %s are not all among those this script may use"
                     % ",".join(map(str, sorted(cpus))))
    folder = args.folder or tempfile.mkdtemp(prefix="measure-jobs-")
    settings = [(cpus, jobs) for cpus in sets for jobs in (1, None)]
    times = {index: [] for index in range(len(settings))}
    print("%s --ms %s, %s, %d rounds; load average before: %s"
          % (os.path.relpath(args.frames_tool), args.ms, args.output, args.rounds,
             " ".join("%.2f" % v for v in os.getloadavg())))
    try:
        for _ in range(args.rounds):
            for index, (cpus, jobs) in enumerate(settings):
                times[index].append(run_once(args, cpus, jobs, folder))
    finally:
        if args.folder is None:
            shutil.rmtree(folder, ignore_errors=True)
    print("load average after: %s" % " ".join("%.2f" % v for v in os.getloadavg()))
    print("| processors | --jobs | best | median | CPU (best run) | speed-up (best) |")
    print("|---|---|---:|---:|---:|---:|")
    for index, (cpus, jobs) in enumerate(settings):
        walls = [wall for wall, _ in times[index]]
        best = min(range(len(walls)), key=walls.__getitem__)
        single = min(wall for wall, _ in times[index - 1 if jobs is None else index])
        print("| %d (%s) | %s | %.2f s | %.2f s | %.2f s | %.2f× |"
              % (len(cpus), ",".join(map(str, sorted(cpus))) if len(cpus) <= 4 else "all",
                 "1" if jobs == 1 else "default (%d)" % len(cpus), walls[best],
                 statistics.median(walls), times[index][best][1], single / walls[best]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
