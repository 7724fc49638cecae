#!/usr/bin/env python3
"""usage: tools/measure_pacing.py [--linux BUILD] [--windows BUILD] [--fps 30,60,100] [--seconds N]

Prints how well --fps keeps its rate: the demo's measuring build runs at
each rate on a private Xvfb server, natively and under Wine, and its frame
pacer notes the end of every frame on the counter it paces by. After a
second's start the frames that end in the next N seconds give the rate.

  --linux BUILD    a Linux build folder (default: build); "" leaves it out
  --windows BUILD  a Windows build folder, run under Wine (default:
                   build-win32); "" leaves it out
  --fps LIST       the rates, comma-separated (default: 30,60,100)
  --seconds N      the measured stretch (default: 10)

Each build's measuring program (lightsource-pacing-probe) is built first.
A figure, not a test: nothing here passes or fails on a number.
"""
import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "host"))
import e2e_demo as e2e  # noqa: E402

WARM_UP_S = 1.0
HEADER = "pacing probe: "


def build_probe(folder, name):
    subprocess.run(["cmake", "--build", folder, "--target", "lightsource-pacing-probe"],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(folder, "tests", name)


def frame_ends(stderr):
    """The counter's rate and the frame ends the probe printed, in seconds."""
    lines = stderr.splitlines()
    for at, line in enumerate(lines):
        if line.startswith(HEADER):
            frequency = int(line.split("counter at ")[1].split()[0])
            return [int(v) / frequency for v in lines[at + 1:] if v.strip().isdigit()]
    raise e2e.Failure("the program printed no frame ends: %r" % stderr[-500:])


def run_once(command, env, cwd, seconds):
    program = subprocess.Popen(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        window = e2e.find_window(env, program)
        time.sleep(WARM_UP_S + seconds + 0.5)
        e2e.press(env, window, "Escape")
        _, stderr = program.communicate(timeout=30)
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
    return frame_ends(stderr)


def figures(ends, fps, seconds):
    start = ends[0] + WARM_UP_S
    inside = [t for t in ends if start <= t < start + seconds]
    rate = len(inside) / seconds
    gaps = sorted(b - a for a, b in zip(inside, inside[1:]))
    median = gaps[len(gaps) // 2] if gaps else 0.0
    worst = gaps[-1] if gaps else 0.0
    return "| %d | %d | %.1f | %+.2f %% | %.2f ms | %.2f ms |" % (
        fps, len(inside), rate, 100.0 * (rate - fps) / fps, 1000 * median, 1000 * worst)


def measure(what, command_for, env, rates, seconds):
    print("\n%s, %g s after a %g s start:\n" % (what, seconds, WARM_UP_S))
    print("| --fps | frames | per second | off by | median gap | longest gap |")
    print("|---:|---:|---:|---:|---:|---:|")
    for fps in rates:
        ends = run_once(command_for(fps), env, os.path.join(ROOT, "assets"), seconds)
        print(figures(ends, fps, seconds), flush=True)


def main():
    args = sys.argv[1:]
    if "--help" in args or "-h" in args:
        print(__doc__.strip())
        return 0
    options = {"--linux": "build", "--windows": "build-win32", "--fps": "30,60,100", "--seconds": "10"}
    while args:
        name = args.pop(0)
        if name not in options or not args:
            sys.exit("measure_pacing: %s? (tools/measure_pacing.py --help)" % name)
        options[name] = args.pop(0)
    rates = [int(v) for v in options["--fps"].split(",")]
    seconds = float(options["--seconds"])
    e2e.need_tools()
    server, display = e2e.start_xvfb((1024, 768))
    env = dict(os.environ, DISPLAY=display)
    env.pop("WAYLAND_DISPLAY", None)
    try:
        if options["--linux"]:
            probe = build_probe(os.path.abspath(options["--linux"]), "lightsource-pacing-probe")
            measure("Linux (%s)" % options["--linux"], lambda fps: [probe, "--fps", str(fps)],
                    env, rates, seconds)
        if options["--windows"]:
            folder = os.path.abspath(options["--windows"])
            probe = build_probe(folder, "lightsource-pacing-probe.exe")
            prefix = os.path.join(folder, "wine-prefix-pacing")
            wine_run = os.path.join(ROOT, "tools", "wine_run.sh")
            # The prefix and its session first, so that no run waits for them.
            subprocess.run([wine_run, prefix, "cmd.exe", "/c", "exit"], env=env, check=True,
                           stdin=subprocess.DEVNULL, capture_output=True)
            try:
                measure("Windows under Wine (%s)" % options["--windows"],
                        lambda fps: [wine_run, prefix, probe, "--fps", str(fps)], env, rates, seconds)
            finally:
                subprocess.run(["wineserver", "-k"], env=dict(env, WINEPREFIX=prefix),
                               capture_output=True)
    except e2e.Failure as failure:
        sys.exit("measure_pacing: %s" % failure)
    finally:
        server.terminate()
        server.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
