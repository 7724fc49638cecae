#!/usr/bin/env python3
"""Prints how much of one core the demo uses: visible and running unpaced,
minimised, and visible again. Runs it on a private Xvfb server with the
openbox window manager (which minimises as desktops do) and measures the
process's own CPU time over a few seconds in each state.

Usage: tools/measure_cpu.py [build/lightsource] [--seconds N] [-- demo options]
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


def share_of_a_core(pid, seconds):
    start_cpu, start_wall = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return 100.0 * (cpu_seconds(pid) - start_cpu) / (time.monotonic() - start_wall)


def xdotool(env, *args):
    return subprocess.run(["xdotool"] + list(args), env=env, capture_output=True, text=True).stdout


def main():
    args = sys.argv[1:]
    demo_args = []
    if "--" in args:
        demo_args = args[args.index("--") + 1:]
        args = args[:args.index("--")]
    seconds = 5.0
    if "--seconds" in args:
        at = args.index("--seconds")
        seconds = float(args[at + 1])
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
        program = subprocess.Popen([demo] + demo_args, cwd=os.path.join(ROOT, "assets"), env=env)
        window = ""
        deadline = time.monotonic() + 10
        while not window and time.monotonic() < deadline:
            window = xdotool(env, "search", "--onlyvisible", "--name", "^%s$" % TITLE).split()
            window = window[0] if window else ""
            time.sleep(0.1)
        if not window:
            sys.exit("measure_cpu: the demo's window did not appear")
        time.sleep(1.0)
        print("demo %s, %s s per state, on %d cores" % (" ".join(demo_args) or "(no options)", seconds,
                                                         os.cpu_count()))
        print("visible:    %5.1f %% of one core" % share_of_a_core(program.pid, seconds))
        xdotool(env, "windowminimize", "--sync", window)
        time.sleep(1.0)
        print("minimised:  %5.1f %% of one core" % share_of_a_core(program.pid, seconds))
        xdotool(env, "windowactivate", "--sync", window)
        time.sleep(1.0)
        print("restored:   %5.1f %% of one core" % share_of_a_core(program.pid, seconds))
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
