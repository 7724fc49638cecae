#!/usr/bin/env python3
"""usage: tools/measure_resources.py [build/lightsource] [--seconds N] [--wayland]
Prints what the demo takes while it runs: resident size, threads and its
share of one core, for a few ways of running it, as a Markdown table.

  --seconds N  how long each run is measured (default 5), after a second to settle
  --wayland    also under sway, a Wayland compositor run headless as an
               unprivileged user in namespaces of its own, whose processes
               all end with it (needs root for the namespaces, and sway)

Each run is on a private 1920 x 1080 Xvfb (an X server without a graphics
processor), as a user starts it: mode 0 unpaced and at --fps 60, mode 2 at
--fps 60, and mode 0 under the openbox window manager. A figure, not a test:
nothing here passes or fails on a number.
"""
import json
import os
import shutil
import subprocess
import sys
import time

# The X server and the CPU clock of the demo are measure_cpu.py's own.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from measure_cpu import cpu_seconds, start_xvfb  # noqa: E402

TITLE = "Zinnober Lightsource Logo"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# sway's output; measure_cpu.py's X server is 1920 x 1080.
SCREEN = (1280, 720)
RUNS = (
    ("X server, mode 0, unpaced", [], None),
    ("X server, mode 0, --fps 60", ["--fps", "60"], None),
    ("X server, mode 2, --fps 60", ["--mode", "2", "--fps", "60"], None),
    ("X server with openbox, mode 0, --fps 60", ["--fps", "60"], "openbox"),
)
WAYLAND_RUNS = (
    ("Wayland (sway), mode 0, unpaced", []),
    ("Wayland (sway), mode 0, --fps 60", ["--fps", "60"]),
)


def fail(message):
    sys.exit("measure_resources: " + message)


def status(pid):
    values = {}
    with open("/proc/%d/status" % pid) as lines:
        for line in lines:
            key, _, value = line.partition(":")
            values[key] = value.split()
    return int(values["VmRSS"][0]), int(values["Threads"][0])


def measure(pid, seconds):
    """Resident size (the largest seen, in MB), threads and % of one core."""
    time.sleep(1.0)
    start_cpu, start_wall = cpu_seconds(pid), time.monotonic()
    resident, threads = status(pid)
    end = start_wall + seconds
    while time.monotonic() < end:
        time.sleep(0.25)
        now_resident, now_threads = status(pid)
        resident, threads = max(resident, now_resident), max(threads, now_threads)
    share = 100.0 * (cpu_seconds(pid) - start_cpu) / (time.monotonic() - start_wall)
    return {"resident": resident / 1024.0, "threads": threads, "cpu": share}


def wait_for_window(env, program):
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        if program.poll() is not None:
            fail("the demo ended with code %d before its window appeared" % program.returncode)
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % TITLE], env=env,
                               capture_output=True, text=True).stdout.split()
        if found:
            return
        time.sleep(0.1)
    fail("the demo's window did not appear")


def run_on_xvfb(demo, options, manager, seconds):
    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    env.pop("WAYLAND_DISPLAY", None)
    helper = None
    program = None
    try:
        if manager:
            helper = subprocess.Popen([manager], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1.0)
        program = subprocess.Popen([demo] + options, cwd=os.path.join(ROOT, "assets"), env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for_window(env, program)
        return measure(program.pid, seconds)
    finally:
        for process in (program, helper, server):
            if process is not None and process.poll() is None:
                process.terminate()
                process.wait()


# Run inside the namespaces by the --wayland runs: a private /tmp, sway as
# nobody (it refuses to run as root), the demo as nobody, measured from here.
# Everything started here ends with the namespace's first process.
INSIDE_SWAY = r'''
import json, os, subprocess, sys, time
sys.path.insert(0, os.path.dirname(sys.argv[1]))
import measure_resources as m
demo, seconds, options = sys.argv[2], float(sys.argv[3]), json.loads(sys.argv[4])
subprocess.run(["mount", "-t", "tmpfs", "tmpfs", "/tmp"], check=True)
os.makedirs("/tmp/run", mode=0o700)
os.chown("/tmp/run", 65534, 65534)
with open("/tmp/sway-config", "w") as config:
    config.write("output HEADLESS-1 resolution %dx%d\n" % m.SCREEN)
env = dict(os.environ, XDG_RUNTIME_DIR="/tmp/run", HOME="/tmp", WLR_BACKENDS="headless",
           WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1")
env.pop("DISPLAY", None)
env.pop("WAYLAND_DISPLAY", None)
nobody = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
sway = subprocess.Popen(nobody + ["sway", "-c", "/tmp/sway-config"], env=env,
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
deadline = time.monotonic() + 20
while not os.path.exists("/tmp/run/wayland-1"):
    if time.monotonic() > deadline or sway.poll() is not None:
        sys.exit("sway did not start")
    time.sleep(0.1)
env["WAYLAND_DISPLAY"] = "wayland-1"
program = subprocess.Popen(nobody + [demo] + options, cwd=os.path.dirname(demo), env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(1.5)
if program.poll() is not None:
    sys.exit("the demo ended with code %d under sway" % program.returncode)
print(json.dumps(m.measure(program.pid, seconds)))
program.terminate()
program.wait()
sway.terminate()
sway.wait()
'''


def run_under_sway(demo, options, seconds):
    result = subprocess.run(
        ["unshare", "--mount", "--net", "--pid", "--fork", "--mount-proc", sys.executable, "-c", INSIDE_SWAY,
         os.path.abspath(__file__), demo, str(seconds), json.dumps(options)], capture_output=True, text=True)
    if result.returncode != 0:
        fail("under sway: %s" % (result.stderr.strip() or "exit code %d" % result.returncode))
    return json.loads(result.stdout.strip().splitlines()[-1])


def main():
    args = sys.argv[1:]
    if "--help" in args or "-h" in args:
        print(__doc__.strip())
        return 0
    seconds = 5.0
    if "--seconds" in args:
        at = args.index("--seconds")
        if at + 1 >= len(args):
            fail("--seconds needs a value")
        seconds = float(args[at + 1])
        del args[at:at + 2]
    wayland = "--wayland" in args
    args = [a for a in args if a != "--wayland"]
    if len(args) > 1 or any(a.startswith("-") for a in args):
        fail("unexpected arguments %s (see --help)" % " ".join(args))
    demo = os.path.abspath(args[0] if args else os.path.join(ROOT, "build", "lightsource"))
    if not os.access(demo, os.X_OK):
        fail("%s is not a program (build it first)" % demo)
    tools = ["Xvfb", "xdotool", "openbox"] + (["sway", "unshare", "setpriv"] if wayland else [])
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        fail("missing: %s (Debian: xvfb xdotool openbox sway util-linux)" % " ".join(missing))
    rows = []
    for name, options, manager in RUNS:
        rows.append((name, run_on_xvfb(demo, options, manager, seconds)))
    if wayland:
        for name, options in WAYLAND_RUNS:
            rows.append((name, run_under_sway(demo, options, seconds)))
    print("%s s per run, %d cores, %s" % (seconds, os.cpu_count(), demo))
    print()
    print("| run | resident | threads | CPU (one core) |")
    print("|---|---:|---:|---:|")
    for name, figures in rows:
        print("| %s | %.1f MB | %d | %.1f %% |" % (name, figures["resident"], figures["threads"], figures["cpu"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
