#!/usr/bin/env python3
"""End-to-end checks of the screensaver for xscreensaver, lightsource-hack,
on a private X server (Xvfb).

  xscreensaver  under a real xscreensaver daemon, with the openbox window
                manager, run as an unprivileged user (the daemon refuses
                root): activated, the screen shows exactly a frame of the
                effect, enlarged by whole numbers and centred on black;
                deactivated, the hack has ended.
  window-id     into windows this test makes: a window that is not there
                fails the start; --window-id wins over --root and
                XSCREENSAVER_WINDOW; with no logo beside it the rays alone;
                the picture follows the window's new size; the window's
                destruction ends the hack with 0.
  root          --root on the bare root window, ended by SIGINT, then on a
                virtual root a desktop put over it, ended by SIGTERM.

  e2e_hack.py --case CASE --hack PATH --frames PATH --logo PATH
"""
import argparse
import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import e2e_demo as e2e
from e2e_demo import Failure, Skipped
import frame_match

SCREEN = (800, 600)
NOBODY = 65534
# Bounds against a hang, not measures of speed.
PICTURE_LIMIT_S = 20.0
EXIT_LIMIT_S = 10.0
# How long after its start the hack may take to draw its first frame.
START_SLACK_MS = 3000
# A frame this far into the effect shows that the picture moves on.
MOVED_MS = 300
# Once a frame has tied the hack's clock to ours, how much older than the
# moment of the screenshot the frame shown may be.
SHOWN_LAG_MS = 1000
# Screenshots looked at before the limit may fail a check: on a busy machine
# a single search through the candidates can take most of the limit.
LEAST_TRIES = 3


def clock_ms():
    return time.clock_gettime(time.CLOCK_BOOTTIME) * 1000.0


def process_start_ms(pid):
    """When the process started, on the boot clock."""
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[19]) * 1000.0 / os.sysconf("SC_CLK_TCK")


def fitted(area, scale=None):
    """Where the integer fit puts the frame in an area of that size:
    (x, y, scale)."""
    width, height = area
    n = scale or min(width // 320, height // 240)
    return (width - 320 * n) // 2, (height - 240 * n) // 2, n


def check_frame(args, env, window, area, started_ms, logo, what, zero_ms=None):
    """The window shows, enlarged by whole numbers and centred on black, the
    frame of a time since started_ms, at least MOVED_MS into the effect;
    screenshots are taken until it does. zero_ms, from an earlier check,
    is when the hack's clock began at the latest, on our clock, which
    narrows the times looked through. Returns the clock's beginning at the
    latest as this check finds it."""
    x0, y0, scale = fitted(area)
    deadline = time.monotonic() + PICTURE_LIMIT_S
    tries = 0
    while True:
        before = clock_ms()
        shot = e2e.screenshot(env, window)
        after = clock_ms()
        rows = frame_match.frame_rows(shot, x0, y0, scale) if shot[:2] == area else None
        if rows is not None and frame_match.black_outside(shot, x0, y0, 320 * scale, 240 * scale):
            if zero_ms is None:
                first = int(before - started_ms) - START_SLACK_MS
            else:
                first = int(before - zero_ms) - SHOWN_LAG_MS
            ms = frame_match.find_frame(args.frames, logo, rows, max(MOVED_MS, first),
                                        int(after - started_ms) + 50)
            if ms is not None:
                print("%s: %dx%d shows the frame of %d ms %d times enlarged at (%d, %d), black around it"
                      % (what, area[0], area[1], ms, scale, x0, y0))
                return after - ms
        tries += 1
        if time.monotonic() > deadline and tries >= LEAST_TRIES:
            raise Failure("%s: no frame of the effect %d times enlarged at (%d, %d) in %dx%d after %d screenshots"
                          % (what, scale, x0, y0, shot[0], shot[1], tries))
        time.sleep(0.2)


class Xlib:
    """The few Xlib calls that make and change the windows the hack is given."""

    def __init__(self, display):
        lib = ctypes.CDLL(ctypes.util.find_library("X11"))
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XCreateSimpleWindow.restype = ctypes.c_ulong
        lib.XCreateSimpleWindow.argtypes = ([ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2
                                            + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2)
        for name, argtypes in (("XMapWindow", [ctypes.c_void_p, ctypes.c_ulong]),
                               ("XDestroyWindow", [ctypes.c_void_p, ctypes.c_ulong]),
                               ("XResizeWindow", [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint]),
                               ("XSync", [ctypes.c_void_p, ctypes.c_int]),
                               ("XCloseDisplay", [ctypes.c_void_p])):
            getattr(lib, name).argtypes = argtypes
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                        ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        self.lib = lib
        self.display = lib.XOpenDisplay(display.encode())
        if not self.display:
            raise Failure("cannot open %s" % display)
        self.root = lib.XDefaultRootWindow(self.display)

    def window(self, x, y, width, height, background):
        window = self.lib.XCreateSimpleWindow(self.display, self.root, x, y, width, height, 0, 0, background)
        self.lib.XMapWindow(self.display, window)
        self.lib.XSync(self.display, 0)
        return window

    def resize(self, window, width, height):
        self.lib.XResizeWindow(self.display, window, width, height)
        self.lib.XSync(self.display, 0)

    def destroy(self, window):
        self.lib.XDestroyWindow(self.display, window)
        self.lib.XSync(self.display, 0)

    def mark_virtual_root(self, window):
        """What a desktop with a virtual root does: the window names itself
        in __SWM_VROOT."""
        atom = self.lib.XInternAtom(self.display, b"__SWM_VROOT", 0)
        value = ctypes.c_ulong(window)
        self.lib.XChangeProperty(self.display, window, atom, 33, 32, 0, ctypes.byref(value), 1)  # XA_WINDOW
        self.lib.XSync(self.display, 0)

    def close(self):
        self.lib.XCloseDisplay(self.display)


def hack_copy(args, folder, with_logo):
    """The hack in a folder of its own, with the logo beside it or not."""
    hack = os.path.join(folder, "lightsource-hack")
    shutil.copy(args.hack, hack)
    if with_logo:
        shutil.copy(args.logo, os.path.join(folder, "lgo320.bmp"))
    return hack


def start(command, env, folder):
    """The hack started in an empty working folder of its own inside folder,
    which it must leave empty."""
    working = tempfile.mkdtemp(dir=folder)
    process = subprocess.Popen(command, env=env, cwd=working, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               text=True)
    process.working_folder = working
    return process


def kill_if_running(process):
    if process.poll() is None:
        process.kill()
        process.wait()


def wait_end(process, what, expected=0):
    try:
        code = process.wait(timeout=EXIT_LIMIT_S)
    except subprocess.TimeoutExpired:
        e2e.describe_stuck(process)
        process.kill()
        process.wait()
        raise Failure("the hack did not end after %s" % what)
    out, err = process.stdout.read(), process.stderr.read()
    print("%s: ended with code %d" % (what, code))
    if code != expected:
        raise Failure("exit code %d after %s, expected %d; standard error %r" % (code, what, expected, err))
    left = os.listdir(process.working_folder)
    if expected == 0 and (out or err):
        raise Failure("the hack wrote %r and %r in normal use" % (out, err))
    if left:
        raise Failure("the hack left %s in its working folder" % " ".join(sorted(left)))
    return err


def case_window_id(args, env, folder):
    x = Xlib(env["DISPLAY"])
    try:
        hack = hack_copy(args, folder, with_logo=False)
        gone = start([hack, "--window-id", "0x7fff0001"], env, folder)
        err = wait_end(gone, "a window that is not there", expected=1)
        if err != "lightsource-hack: window 0x7fff0001: cannot be drawn in: no such window on this display\n":
            raise Failure("a window that is not there: %r" % err)

        # Apart, also once the first has grown: a screenshot of a window
        # holds whatever covers it.
        given = x.window(20, 20, 400, 300, 0x203040)
        other = x.window(730, 530, 60, 60, 0x602020)
        blank = os.path.join(folder, "blank.bmp")
        frame_match.write_blank_logo(blank)
        started = clock_ms()
        hack_process = start([hack, "--root", "--window-id", str(given)],
                             dict(env, XSCREENSAVER_WINDOW="0x%x" % other), folder)
        try:
            zero = check_frame(args, env, str(given), (400, 300), started, blank, "--window-id (rays alone)")
            other_shot = e2e.screenshot(env, str(other))
            if other_shot[2] != bytes((0x60, 0x20, 0x20)) * (60 * 60):
                raise Failure("the window XSCREENSAVER_WINDOW names was drawn in")
            x.resize(given, 700, 500)
            check_frame(args, env, str(given), (700, 500), started, blank, "resized", zero)
            x.destroy(given)
            wait_end(hack_process, "the window's destruction")
        finally:
            kill_if_running(hack_process)
    finally:
        x.close()


def check_root(args, env, folder, hack, window, area, what, stop):
    """The hack drawing on the root window (window: its id as a string),
    then ended by the signal stop."""
    started = clock_ms()
    process = start([hack, "--root"], env, folder)
    try:
        check_frame(args, env, window, area, started, args.logo, what)
        process.send_signal(stop)
        wait_end(process, stop.name)
    finally:
        kill_if_running(process)


def case_root(args, env, folder):
    hack = hack_copy(args, folder, with_logo=True)
    check_root(args, env, folder, hack, "root", SCREEN, "--root", signal.SIGINT)
    x = Xlib(env["DISPLAY"])
    try:
        virtual = x.window(0, 0, 640, 480, 0)
        x.mark_virtual_root(virtual)
        check_root(args, env, folder, hack, str(virtual), (640, 480), "--root, a virtual root", signal.SIGTERM)
    finally:
        x.close()


def hack_processes(hack):
    """The pids of the processes running the hack's copy."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as cmdline:
                if cmdline.read().split(b"\0")[0] == hack.encode():
                    found.append(int(entry))
        except OSError:
            pass
    return found


def case_xscreensaver(args, env, folder):
    if shutil.which("xscreensaver") is None or shutil.which("openbox") is None:
        raise Skipped("xscreensaver or openbox is not installed (Debian: xscreensaver openbox)")
    # The daemon refuses to run hacks as root: it runs as nobody here, with
    # a home of its own holding its settings and the hack.
    as_user = []
    if os.getuid() == 0:
        as_user = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"]
    home = os.path.join(folder, "home")
    os.mkdir(home)
    hack = hack_copy(args, home, with_logo=True)
    with open(os.path.join(home, ".xscreensaver"), "w") as settings:
        settings.write("mode: one\nselected: 0\ntimeout: 0:30:00\ncycle: 0:00:00\nlock: False\n"
                       "fade: False\nunfade: False\nsplash: False\ndpmsEnabled: False\nverbose: True\n"
                       "programs: \"Zinnober Lightsource Logo\" %s --root \\n\\\n\n" % hack)
    # The daemon's working folder, which the hacks it starts inherit.
    working = os.path.join(folder, "working")
    os.mkdir(working)
    if as_user:
        os.chmod(folder, 0o755)
        for path in (home, working, hack, os.path.join(home, ".xscreensaver"), os.path.join(home, "lgo320.bmp")):
            os.chown(path, NOBODY, NOBODY)
    user_env = dict(env, HOME=home)
    manager = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    log = open(os.path.join(folder, "xscreensaver.log"), "w")
    daemon = subprocess.Popen(as_user + ["xscreensaver"], env=user_env, cwd=working, stdout=log, stderr=log,
                              start_new_session=True)

    def command(*words):
        return subprocess.run(as_user + ["xscreensaver-command"] + list(words), env=user_env,
                              capture_output=True, text=True, timeout=30)

    try:
        deadline = time.monotonic() + PICTURE_LIMIT_S
        while command("-version").returncode != 0:
            if time.monotonic() > deadline or daemon.poll() is not None:
                raise Failure("the xscreensaver daemon did not come up")
            time.sleep(0.2)
        if command("-activate").returncode != 0:
            raise Failure("xscreensaver-command -activate failed")
        pids = []
        while not pids:
            if time.monotonic() > deadline:
                raise Failure("xscreensaver did not start the hack")
            time.sleep(0.1)
            pids = hack_processes(hack)
        pid = pids[0]
        check_frame(args, env, "root", SCREEN, process_start_ms(pid), args.logo, "activated")
        if command("-deactivate").returncode != 0:
            raise Failure("xscreensaver-command -deactivate failed")
        while pid in hack_processes(hack):
            if time.monotonic() > deadline + EXIT_LIMIT_S:
                raise Failure("the hack still runs after the deactivation")
            time.sleep(0.1)
        print("deactivated: the hack has ended")
        if os.listdir(working):
            raise Failure("the hack left %s in its working folder" % " ".join(sorted(os.listdir(working))))
    finally:
        command("-exit")
        try:
            daemon.wait(timeout=EXIT_LIMIT_S)
        except subprocess.TimeoutExpired:
            os.killpg(daemon.pid, signal.SIGKILL)
            daemon.wait()
        log.close()
        manager.terminate()
        manager.wait()
        for pid in hack_processes(hack):
            print("a hack outlived the daemon: %d" % pid)


CASES = {
    "xscreensaver": case_xscreensaver,
    "window-id": case_window_id,
    "root": case_root,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--case", choices=sorted(CASES), required=True)
    for name in ("hack", "frames", "logo"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    for name in ("hack", "frames", "logo"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    folder = tempfile.mkdtemp(prefix="lightsource-hack-")
    server = None
    try:
        e2e.need_tools()
        server, display = e2e.start_xvfb(SCREEN)
        env = dict(os.environ, DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("XSCREENSAVER_WINDOW", None)
        CASES[args.case](args, env, folder)
    except Skipped as skipped:
        print("skipped: %s" % skipped)
        return e2e.SKIPPED
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    finally:
        if server is not None:
            server.terminate()
            server.wait()
        shutil.rmtree(folder, ignore_errors=True)
    print("passed: %s" % args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
