#!/usr/bin/env python3
"""End-to-end checks of the Windows screensaver, lightsource.scr, under Wine
on a private X server, with lightsource-saver-host.exe playing the Windows
settings:

  /s       over every display (two of Xorg's dummy driver where this
           machine can start it, else one Xvfb screen), on each exactly a
           frame of the effect enlarged by whole numbers and centred on
           black; a mouse move of a pixel or two leaves it running, a
           longer one ends it with 0;
  /c:HWND  its settings dialog, owned by that window; Return closes it;
  /p HWND  a child of that window with its client area, which ends with
           0 when the window is destroyed; and the preview's code run in
           the host's own process (Wine shows no preview child's pixels
           drawn from another), whose pixels are a frame of the effect
           without a logo (none lies beside the host).

  e2e_saver.py --scr lightsource.scr --host lightsource-saver-host.exe
               --frames lightsource-frames (a Linux build's) --logo lgo320.bmp
               --wine-run tools/wine_run.sh --prefix DIR
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "host"))
import e2e_demo as e2e  # noqa: E402
from e2e_demo import Failure  # noqa: E402
import frame_match  # noqa: E402

SCREEN = (800, 600)
TITLE = "Zinnober Lightsource Logo"
# Bounds against a hang, not measures of speed.
LIMIT_S = 30.0
# How far from the moment its window is seen the screensaver's clock may
# have begun, under Wine on a busy machine.
START_SLACK_MS = 3000
# A frame this far into the effect shows that the picture moves on.
MOVED_MS = 300


def windows_path(path):
    """A file of this machine as Wine's drive Z: names it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Wine:
    def __init__(self, args, env):
        self.args = args
        self.env = env

    def start(self, program, *arguments, cwd=None):
        return subprocess.Popen([self.args.wine_run, self.args.prefix, program] + list(arguments), env=self.env,
                                cwd=cwd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True)


def wait_code(process, what):
    try:
        code = process.wait(timeout=LIMIT_S)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        raise Failure("%s did not end" % what)
    print("%s: ended with code %d" % (what, code))
    return code


def read_line(process, prefix, what):
    """The next line of the host's report that begins with prefix."""
    deadline = time.monotonic() + LIMIT_S
    while time.monotonic() < deadline:
        line = process.stdout.readline()
        if not line:
            break
        line = line.rstrip("\r\n")
        if line.startswith(prefix):
            print("host: %s" % line)
            return line
    raise Failure("%s: no line %r from the host (code %s): %r" % (what, prefix, process.poll(),
                                                                 process.stderr.read()))


def find_window(env, process, name):
    deadline = time.monotonic() + LIMIT_S
    while time.monotonic() < deadline:
        if process.poll() is not None:
            raise Failure("the screensaver ended (code %d) before its window appeared" % process.returncode)
        found = e2e.x_tool(env, "xdotool", "search", "--onlyvisible", "--name", "^%s$" % name,
                           check=False).split()
        if found:
            return found[0]
        time.sleep(0.05)
    raise Failure("no window named %r appeared" % name)


def crop(shot, x, y, width, height):
    full_width, _, raw = shot
    return width, height, b"".join(raw[((y + row) * full_width + x) * 3:((y + row) * full_width + x + width) * 3]
                                   for row in range(height))


def shown_frame(args, shot, display, before_ms, after_ms):
    """The time of the frame the display's part of the screenshot shows,
    enlarged by whole numbers and centred on black; None if none."""
    width, height, x, y = display
    part = crop(shot, x, y, width, height)
    scale = min(width // 320, height // 240)
    x0, y0 = (width - 320 * scale) // 2, (height - 240 * scale) // 2
    rows = frame_match.frame_rows(part, x0, y0, scale)
    if rows is None or not frame_match.black_outside(part, x0, y0, 320 * scale, 240 * scale):
        return None
    return frame_match.find_frame(args.frames, args.logo, rows, max(MOVED_MS, before_ms - START_SLACK_MS),
                                  after_ms + START_SLACK_MS)


def case_full_screen(wine, args, env):
    # In an empty working folder, which it must leave empty.
    working = tempfile.mkdtemp(prefix="lightsource-saver-cwd-")
    saver = wine.start(args.scr, "/s", cwd=working)
    try:
        find_window(env, saver, TITLE)
        seen = time.monotonic()
        deadline = seen + LIMIT_S
        pending = list(args.displays)
        while pending:
            before = time.monotonic()
            shot = e2e.screenshot(env, "root")
            after = time.monotonic()
            for display in list(pending):
                ms = shown_frame(args, shot, display, int(1000 * (before - seen)), int(1000 * (after - seen)))
                if ms is not None:
                    print("/s: the display of %dx%d at (%d, %d) shows the frame of %d ms, centred on black"
                          % (display + (ms,)))
                    pending.remove(display)
            if pending and time.monotonic() > deadline:
                raise Failure("/s: the display of %dx%d at (%d, %d) shows no frame of the effect" % pending[0])
            time.sleep(0.2)
        e2e.x_tool(env, "xdotool", "mousemove_relative", "--", "2", "1")
        time.sleep(1.0)
        if saver.poll() is not None:
            raise Failure("/s ended on a move of two pixels")
        print("/s: a move of two pixels leaves it running")
        e2e.x_tool(env, "xdotool", "mousemove_relative", "--", "30", "0")
        if wait_code(saver, "/s after a move of 30 pixels") != 0:
            raise Failure("/s: exit code %d" % saver.returncode)
        out, err = saver.stdout.read(), saver.stderr.read()
        if out or err or os.listdir(working):
            raise Failure("/s printed %r and %r and left %r in its working folder" % (out, err, os.listdir(working)))
    finally:
        if saver.poll() is None:
            saver.kill()
            saver.wait()
        shutil.rmtree(working, ignore_errors=True)


def case_settings(wine, args, env):
    host = wine.start(args.host, "--owner")
    saver = None
    try:
        owner = read_line(host, "window ", "the owner").split()[1]
        saver = wine.start(args.scr, "/c:%s" % owner)
        if read_line(host, "owned: ", "/c:HWND") != "owned: %s" % TITLE:
            raise Failure("/c:HWND: the window it owns is not the dialog")
        dialog = find_window(env, saver, TITLE)
        e2e.x_tool(env, "xdotool", "windowfocus", "--sync", dialog)
        e2e.x_tool(env, "xdotool", "key", "Return")
        if wait_code(saver, "/c:HWND after Return") != 0:
            raise Failure("/c:HWND: exit code %d" % saver.returncode)
        read_line(host, "owned window gone", "/c:HWND")
    finally:
        for process in (saver, host):
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()


def case_preview(wine, args, env):
    host = wine.start(args.host, "--preview", windows_path(args.scr), "152", "112")
    try:
        child = read_line(host, "child: ", "/p HWND")
        if child != "child: parent ok, WS_CHILD, client 152 x 112":
            raise Failure("/p HWND: %s" % child)
        ended = read_line(host, "ended: ", "/p HWND")
        if not ended.startswith("ended: code 0 "):
            raise Failure("/p HWND: the screensaver %s once its parent was destroyed" % ended)
        wait_code(host, "the host of /p")
    finally:
        if host.poll() is None:
            host.kill()
            host.wait()


def case_preview_in_process(wine, args, env):
    folder = tempfile.mkdtemp(prefix="lightsource-saver-")
    try:
        pixels = os.path.join(folder, "preview.rgb")
        host = wine.start(args.host, "--in-process", "640", "480", windows_path(pixels))
        child = read_line(host, "child: ", "the preview in process")
        if child != "child: parent ok, WS_CHILD, client 640 x 480":
            raise Failure("the preview in process: %s" % child)
        captured = read_line(host, "captured ", "the preview in process").split()
        before, after = int(captured[5]), int(captured[7])
        ended = read_line(host, "ended: ", "the preview in process")
        if ended != "ended: code 0":
            raise Failure("the preview in process %s once its parent was closed" % ended)
        wait_code(host, "the host of the preview")
        raw = open(pixels, "rb").read()
        rows = frame_match.frame_rows((640, 480, raw), 0, 0, 2)
        if rows is None:
            raise Failure("the preview's pixels are no frame twice enlarged")
        beside = os.path.join(os.path.dirname(args.host), "lgo320.bmp")
        logo = os.path.join(folder, "blank.bmp")
        frame_match.write_blank_logo(logo)
        if os.path.exists(beside):
            logo = beside
        ms = frame_match.find_frame(args.frames, logo, rows, before - 200, after)
        if ms is None:
            raise Failure("the preview's pixels are no frame of %d to %d ms" % (before - 200, after))
        print("the preview in process: 640 x 480 shows the frame of %d ms twice enlarged (%s)"
              % (ms, "the logo beside it" if logo == beside else "no logo beside it: the rays alone"))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


CASES = (case_full_screen, case_settings, case_preview, case_preview_in_process)


def main():
    parser = argparse.ArgumentParser()
    for name in ("scr", "host", "frames", "logo", "wine-run", "prefix"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    for name in ("scr", "host", "frames", "logo", "wine_run", "prefix"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    server_folder = tempfile.mkdtemp(prefix="lightsource-x-")
    try:
        e2e.need_tools()
        try:
            server, display = e2e.start_displays(server_folder, e2e.TWO_DISPLAYS)
            args.displays = e2e.TWO_DISPLAYS
        except e2e.Skipped as skipped:
            print("one display: %s" % skipped)
            server, display = e2e.start_xvfb(SCREEN)
            args.displays = ((SCREEN[0], SCREEN[1], 0, 0),)
    except Failure as failure:
        print("FAILED: %s" % failure)
        shutil.rmtree(server_folder, ignore_errors=True)
        return 1
    env = dict(os.environ, DISPLAY=display)
    env.pop("WAYLAND_DISPLAY", None)
    wine = Wine(args, env)
    try:
        # The prefix and its session first, so that no case waits for them.
        subprocess.run([args.wine_run, args.prefix, "cmd.exe", "/c", "exit"], env=env, check=True,
                       stdin=subprocess.DEVNULL, capture_output=True)
        for case in CASES:
            print("== %s" % case.__name__[len("case_"):])
            case(wine, args, env)
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    finally:
        # The prefix's Wine server and desktop belong to this X server.
        subprocess.run(["wineserver", "-k"], env=dict(env, WINEPREFIX=args.prefix), capture_output=True)
        server.terminate()
        server.wait()
        shutil.rmtree(server_folder, ignore_errors=True)
    print("passed: the screensaver under Wine")
    return 0


if __name__ == "__main__":
    sys.exit(main())
