#!/usr/bin/env python3
"""usage: tools/measure_cpu.py [build/lightsource] [--seconds N] [--cpu N] [-- demo options]

Prints how much of one core the demo uses: visible and running unpaced,
minimised, and visible again. Runs it on a private 1920 x 1080 Xvfb server
with the openbox window manager (which minimises as desktops do) and
measures the process's own CPU time over a few seconds in each state, and
beside it the X server's (which takes each picture from the demo's shared
memory).

  --seconds N  how long each state is measured (default 5)
  --cpu N      runs the demo on CPU N alone (a shared machine's figures
               move less so)

A figure, not a test: nothing here passes or fails on a number.
"""
import os
import shutil
import subprocess
import sys
import time

TITLE = "Zinnober Lightsource Logo"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                sys.exit("measure_cpu: Xvfb did not start")
            number += chunk
    return server, ":" + number.decode().strip()


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    # utime and stime, fields 14 and 15 of the line.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def shares_of_a_core(pids, seconds):
    """Each process's CPU time over the same few seconds, in % of one core."""
    start_cpu, start_wall = [cpu_seconds(pid) for pid in pids], time.monotonic()
    time.sleep(seconds)
    wall = time.monotonic() - start_wall
    return [100.0 * (cpu_seconds(pid) - start) / wall for pid, start in zip(pids, start_cpu)]


def report(state, program, server, seconds):
    demo, x_server = shares_of_a_core([program.pid, server.pid], seconds)
    print("%-11s %5.1f %% of one core (the X server %.1f %%)" % (state + ":", demo, x_server))


def xdotool(env, *args):
    return subprocess.run(["xdotool"] + list(args), env=env, capture_output=True, text=True).stdout


def main():
    args = sys.argv[1:]
    demo_args = []
    if "--" in args:
        demo_args = args[args.index("--") + 1:]
        args = args[:args.index("--")]
    if "--help" in args or "-h" in args:
        print(__doc__.strip())
        return
    seconds = 5.0
    if "--seconds" in args:
        at = args.index("--seconds")
        seconds = float(args[at + 1])
        del args[at:at + 2]
    cpu = None
    if "--cpu" in args:
        at = args.index("--cpu")
        cpu = int(args[at + 1])
        del args[at:at + 2]
    demo = os.path.abspath(args[0] if args else os.path.join(ROOT, "build", "lightsource"))
    for tool in ("Xvfb", "xdotool", "openbox"):
        if shutil.which(tool) is None:
            sys.exit("measure_cpu: %s is missing (Debian: xvfb xdotool openbox)" % tool)
    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    env.pop("WAYLAND_DISPLAY", None)
    manager = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program = None
    try:
        time.sleep(1.0)
        pin = (lambda: os.sched_setaffinity(0, {cpu})) if cpu is not None else None
        program = subprocess.Popen([demo] + demo_args, cwd=os.path.join(ROOT, "assets"), env=env,
                                   preexec_fn=pin)
        window = ""
        deadline = time.monotonic() + 10
        while not window and time.monotonic() < deadline:
            window = xdotool(env, "search", "--onlyvisible", "--name", "^%s$" % TITLE).split()
            window = window[0] if window else ""
            time.sleep(0.1)
        if not window:
            sys.exit("measure_cpu: the demo's window did not appear")
        time.sleep(1.0)
        print("demo %s, %s s per state, on %d cores%s" % (
            " ".join(demo_args) or "(no options)", seconds, os.cpu_count(),
            ", pinned to CPU %d" % cpu if cpu is not None else ""))
        report("visible", program, server, seconds)
        xdotool(env, "windowminimize", "--sync", window)
        time.sleep(1.0)
        report("minimised", program, server, seconds)
        xdotool(env, "windowactivate", "--sync", window)
        time.sleep(1.0)
        report("restored", program, server, seconds)
        xdotool(env, "windowfocus", "--sync", window)
        xdotool(env, "key", "Escape")
        print("ended with exit code %d" % program.wait(timeout=10))
    finally:
        if program is not None and program.poll() is None:
            program.kill()
        manager.kill()
        server.kill()


if __name__ == "__main__":
    main()
