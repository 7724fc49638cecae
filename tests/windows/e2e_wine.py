#!/usr/bin/env python3
"""End-to-end checks of the Windows demo under Wine, on a private X server.

Wine draws the window's frame itself (its X windows are unmanaged, so no
window manager is needed), and the X tools see the whole window: title
bar, border and client area. The client area is compared with frames that
the Windows build's own renderer makes for the times the demo can have
shown; icon and cursor with our resources.

  e2e_wine.py [--cases window|options|fullscreen|dialog] --program PROGRAM.exe
              --frames lightsource-frames.exe --wine-run tools/wine_run.sh
              --prefix DIR --logo lgo320.bmp --icon icon_101.ico
              --closer lightsource-x-close [--start-child lightsource-start-child.exe]
              [--ansi-program lightsource-ansi.exe --ansi-frames lightsource-frames-ansi.exe]
              [--window-report lightsource-window-report.exe]

The window cases (the default) run lightsource.exe. options adds where the
texts go (with the starter), folders named in other scripts (with the
builds that lack the manifest too) and full screen and back in each mode
(the window as the system holds it, from the window report). fullscreen runs a build fixed to the
exclusive full screen inside a Wine desktop on a 16-bit screen; dialog runs
lightsource-driver-dialog.exe, the driver choice over two drivers, and
reads its report.
"""
import argparse
import contextlib
import ctypes
import ctypes.util
import os
import re
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "host"))
import e2e_demo as e2e  # noqa: E402
from e2e_demo import Failure  # noqa: E402
from compare_frames import widen  # noqa: E402

OUTER = (320, 258)
# Wine's frame: a 3-pixel border and a caption of 19 (title bar height 22
# less the border's bottom row): the client area is 314 x 233.
CLIENT_AT = (3, 22)
CLIENT = (314, 233)


class Wine:
    def __init__(self, args):
        self.args = args

    def command(self, program, *arguments):
        return [self.args.wine_run, self.args.prefix, program] + list(arguments)

    def start_detached(self, program):
        """As a program started from the desktop: without standard handles."""
        return self.command("start", "/wait", "/unix", program)


def rgb565_rows(shot, origin, size, exact=True):
    """The screenshot's area as RGB565 rows, None where a pixel is not
    exactly a widened RGB565 colour. Not exact: each channel's top bits,
    for a 16-bit screen that the screenshot widens in its own way."""
    width, _, raw = shot
    rows = []
    for y in range(origin[1], origin[1] + size[1]):
        row = bytearray()
        for x in range(origin[0], origin[0] + size[0]):
            i = (y * width + x) * 3
            r, g, b = raw[i], raw[i + 1], raw[i + 2]
            v = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)
            if exact and (r, g, b) != widen(v):
                return None
            row += struct.pack("<H", v)
        rows.append(bytes(row))
    return rows


def widened_again(shot):
    """The screenshot of a 16-bit screen with each pixel's RGB565 colour (its
    channels' top bits) widened as the frames tool widens it."""
    width, height, raw = shot
    table = {}
    out = bytearray(len(raw))
    for i in range(0, len(raw), 3):
        key = raw[i:i + 3]
        if key not in table:
            table[key] = bytes(widen((key[0] >> 3) << 11 | (key[1] >> 2) << 5 | (key[2] >> 3)))
        out[i:i + 3] = table[key]
    return width, height, bytes(out)


def matching_frame(wine, env, rows, first_ms, last_ms):
    """The elapsed time in [first_ms, last_ms] whose frame the rows show."""
    folder = tempfile.mkdtemp(prefix="lightsource-e2e-frames-")
    try:
        subprocess.run(wine.command(wine.args.frames, "--logo", wine.args.logo,
                                    "--ms", "%d:%d:1" % (first_ms, last_ms),
                                    "--rgb565", os.path.join(folder, "{ms}.raw")),
                       env=env, check=True, capture_output=True)
        row_bytes = 2 * 320
        for ms in range(first_ms, last_ms + 1):
            data = open(os.path.join(folder, "%d.raw" % ms), "rb").read()
            if all(data[y * row_bytes:y * row_bytes + len(row)] == row
                   for y, row in enumerate(rows)):
                return ms
        return None
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def check_picture(wine, env, window, shown_at, outer=OUTER, client_at=CLIENT_AT, client=CLIENT,
                  exact=True):
    """The client area equals a rendered frame of the time it can show."""
    for _ in range(3):
        before = time.monotonic()
        shot = e2e.screenshot(env, window)
        after = time.monotonic()
        if (shot[0], shot[1]) != outer:
            raise Failure("screenshot of %dx%d, expected %dx%d" % (shot[:2] + outer))
        rows = rgb565_rows(shot, client_at, client, exact)
        if rows is None:
            raise Failure("the client area holds colours no RGB565 frame has")
        # The worker starts its clock just after the window is shown.
        first = max(0, int(1000 * (before - shown_at)) - 300)
        last = int(1000 * (after - shown_at)) + 300
        ms = matching_frame(wine, env, rows, first, last)
        if ms is not None:
            print("picture: the %dx%d client area at %s is the frame of %d ms"
                  " (looked for %d to %d ms)" % (client + (client_at, ms, first, last)))
            return
        print("no frame of %d to %d ms matches; once more" % (first, last))
    raise Failure("the client area is no rendered frame")


def read_icon(path):
    """The 32 x 32 image of a 16-colour .ico as 0xAARRGGBB, top row first."""
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 18)
    palette = [struct.unpack_from("<I", data, offset + 40 + 4 * i)[0] for i in range(16)]
    pixels = offset + 40 + 64
    mask = pixels + 32 * 16
    image = []
    for y in range(32):
        stored = 31 - y  # bottom row first
        for x in range(32):
            nibble = data[pixels + stored * 16 + x // 2] >> (4 if x % 2 == 0 else 0) & 0xF
            transparent = data[mask + stored * 4 + x // 8] >> (7 - x % 8) & 1
            image.append(0 if transparent else 0xFF000000 | palette[nibble])
    return image


def check_icon(env, window, icon_path):
    values = e2e.x_tool(env, "xprop", "-notype", "-id", window, "-f", "_NET_WM_ICON", "32c",
                        "_NET_WM_ICON").split("=", 1)[1].replace(",", " ").split()
    numbers = [int(v) for v in values]
    want = read_icon(icon_path)
    i = 0
    while i + 2 <= len(numbers):
        width, height = numbers[i], numbers[i + 1]
        image = numbers[i + 2:i + 2 + width * height]
        if (width, height) == (32, 32):
            if image != want:
                wrong = sum(1 for a, b in zip(image, want) if a != b)
                raise Failure("the 32 x 32 icon differs from icon_101.ico in %d pixels" % wrong)
            print("icon: 32 x 32, the pixels of icon_101.ico")
            return
        i += 2 + width * height
    raise Failure("the window shows no 32 x 32 icon")


class XFixesCursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong),
                ("pixels", ctypes.POINTER(ctypes.c_ulong))]


def cursor_image(display):
    """(width, height, hot x, hot y, ARGB pixels) of the pointer's image now."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    xfixes.XFixesQueryVersion.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                          ctypes.POINTER(ctypes.c_int)]
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(XFixesCursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    handle = x11.XOpenDisplay(display.encode())
    if not handle:
        raise Failure("cannot open display %s" % display)
    try:
        major, minor = ctypes.c_int(5), ctypes.c_int(0)
        xfixes.XFixesQueryVersion(handle, ctypes.byref(major), ctypes.byref(minor))
        image = xfixes.XFixesGetCursorImage(handle)
        if not image:
            raise Failure("no cursor image")
        c = image.contents
        pixels = [c.pixels[i] & 0xFFFFFFFF for i in range(c.width * c.height)]
        result = (c.width, c.height, c.xhot, c.yhot, pixels)
        x11.XFree(image)
        return result
    finally:
        x11.XCloseDisplay(handle)


def check_cursor(env, window):
    x, y, _, _ = e2e.window_geometry(env, window)
    e2e.x_tool(env, "xdotool", "mousemove", str(x + 100), str(y + 100))
    deadline = time.monotonic() + e2e.APPEAR_LIMIT_S
    while True:
        width, height, hot_x, hot_y, pixels = cursor_image(env["DISPLAY"])
        if (width, height) == (32, 32):
            break
        if time.monotonic() > deadline:
            raise Failure("the pointer over the window is %dx%d, not our 32 x 32 cursor"
                          % (width, height))
        # Wine sets the window's cursor once the pointer has moved over it.
        e2e.x_tool(env, "xdotool", "mousemove_relative", "1", "1")
        time.sleep(0.1)
    if (hot_x, hot_y) != (0, 0):
        raise Failure("cursor hot spot at (%d, %d), expected (0, 0)" % (hot_x, hot_y))
    visible = sum(1 for p in pixels if p >> 24)
    if visible:
        raise Failure("%d pixels of the cursor are visible" % visible)
    print("cursor: 32 x 32, hot spot (0, 0), every pixel transparent")


def shown_window(env, demo):
    window = e2e.find_window(env, demo.process)
    return window, time.monotonic()


def case_window(wine, args, env):
    demo = e2e.Demo(args, env, launcher=wine.command)
    try:
        window, shown_at = shown_window(env, demo)
        geometry = e2e.window_geometry(env, window)
        if geometry[2:] != OUTER:
            raise Failure("window of %dx%d, expected %dx%d" % (geometry[2:] + OUTER))
        e2e.check_motion(env, window, e2e.wait_for_picture(env, window, 1))
        check_picture(wine, env, window, shown_at)
        check_icon(env, window, args.icon)
        check_cursor(env, window)
        e2e.press_escape_until_exit(env, window, demo.process)
    finally:
        demo.close()


def case_close(wine, args, env):
    for how in ("close request", "Alt+F4"):
        demo = e2e.Demo(args, env, launcher=wine.command)
        try:
            window = e2e.find_window(env, demo.process)
            e2e.wait_for_picture(env, window, 1)
            if how == "close request":
                e2e.x_tool(env, args.closer, window)
            else:
                e2e.press(env, window, "alt+F4")
            e2e.wait_exit(demo.process, 0, how)
        finally:
            demo.close()


def case_screenshot(wine, args, env):
    """F12 in the Windows demo: the file it names, and the Windows frames
    tool's render of the readings in the name (in the working folder, with
    the logo there), are the same bytes."""
    def render(first, second, out):
        return subprocess.run(wine.command(args.frames, "--ms", "%s,%s" % (first, second),
                                           "--png", os.path.basename(out)),
                              cwd=os.path.dirname(out), env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True)

    demo = e2e.Demo(args, env, launcher=wine.command)
    try:
        window = e2e.find_window(env, demo.process)
        e2e.wait_for_picture(env, window, 1)
        e2e.check_screenshot(env, window, demo, render, separator="\\")
        e2e.press_escape_until_exit(env, window, demo.process)
    finally:
        demo.close()


def case_missing_logo(wine, args, env):
    # One line that names both places looked in (in the system's own spelling).
    start = "lightsource: lgo320.bmp: not in the working folder ("
    demo = e2e.Demo(args, env, with_logo=False, launcher=wine.command)
    try:
        code = demo.process.wait(timeout=e2e.APPEAR_LIMIT_S)
        err = demo.process.stderr.read()
        one_line = err.endswith("\n") and err.count("\n") == 1
        if code != 1 or not one_line or not err.startswith(start) or ") nor beside the program (" not in err:
            raise Failure("expected code 1 and one line %r..., got code %d and %r" % (start, code, err))
        if e2e.x_tool(env, "xdotool", "search", "--name", e2e.TITLE, check=False).split():
            raise Failure("a window appeared")
        print("missing logo, standard error redirected: code 1, %r, no window" % err)
    finally:
        demo.close()


def case_missing_logo_from_the_desktop(wine, args, env):
    """Without standard handles the line goes into a message box."""
    folder = tempfile.mkdtemp(prefix="lightsource-e2e-")
    program = os.path.join(folder, "lightsource.exe")
    shutil.copy(args.program, program)
    process = subprocess.Popen(wine.start_detached(program), cwd=folder, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        box = e2e.find_window(env, process)
        _, _, width, height = e2e.window_geometry(env, box)
        if (width, height) == OUTER:
            raise Failure("the demo's window appeared instead of a message box")
        print("missing logo, no standard error: a %dx%d box captioned %r" % (width, height, e2e.TITLE))
        e2e.press(env, box, "Return")
        e2e.wait_exit(process, 1, "the message box")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        shutil.rmtree(folder, ignore_errors=True)


# The full screen runs in a Wine desktop: on a plain X server Wine changes
# the display mode only through RandR, and Xvfb offers no mode but its own.
# Inside a desktop of its own Wine offers 320 x 240 at 16 bits, shrinks the
# desktop to it and gives it back at the end. The GDI renderer keeps
# DirectDraw off OpenGL, which the test machine need not have.
DESKTOP = (640, 480)
DESKTOP_SETTINGS = (
    ("HKCU\\Software\\Wine\\Explorer", "Desktop", "Default"),
    ("HKCU\\Software\\Wine\\Explorer\\Desktops", "Default", "%dx%d" % DESKTOP),
    ("HKCU\\Software\\Wine\\Direct3D", "renderer", "gdi"),
)
DESKTOP_TITLE = "^Default - Wine desktop$"


def desktop_size(env):
    found = e2e.x_tool(env, "xdotool", "search", "--name", DESKTOP_TITLE, check=False).split()
    return e2e.window_geometry(env, found[0])[2:] if found else None


def wait_desktop_size(env, size, why):
    deadline = time.monotonic() + e2e.APPEAR_LIMIT_S
    while desktop_size(env) != size:
        if time.monotonic() > deadline:
            raise Failure("the Wine desktop is %s, not %dx%d, %s" % ((desktop_size(env),) + size + (why,)))
        time.sleep(0.05)
    print("the Wine desktop: %dx%d %s" % (size + (why,)))


def case_fullscreen(wine, args, env):
    """The 320 x 240 x 16 mode with its flipped surfaces: the window covers
    the shrunk desktop and shows each frame 1:1; Escape ends it with 0 and
    the desktop's own size comes back."""
    logo = e2e.read_logo(args.logo)
    demo = e2e.Demo(args, env, launcher=wine.command)
    try:
        window, shown_at = shown_window(env, demo)
        wait_desktop_size(env, e2e.FRAME, "in the program's display mode")
        geometry = e2e.window_geometry(env, window)
        if geometry != (0, 0) + e2e.FRAME:
            raise Failure("the window is %dx%d at (%d, %d), not the whole 320 x 240 display"
                          % (geometry[2:] + geometry[:2]))
        shot = e2e.check_motion(env, window, e2e.wait_for_picture(env, window, 1))
        e2e.check_stamp(widened_again(shot), logo, 1)
        check_picture(wine, env, window, shown_at, outer=e2e.FRAME, client_at=(0, 0),
                      client=e2e.FRAME, exact=False)
        e2e.press_escape_until_exit(env, window, demo.process)
        wait_desktop_size(env, DESKTOP, "again after the end")
    finally:
        demo.close()


DIALOG_TITLE = "Direct Draw Display Auswahl"
# What lightsource-driver-dialog's enumeration reports (two_drivers.cpp):
# "alpha board" first, then "Primary display", the list's head. Sorted
# without regard to case, "alpha board" is the first row.
DIALOG_ROWS = ["alpha board", "Primary display"]


def find_dialog(env, process):
    deadline = time.monotonic() + e2e.APPEAR_LIMIT_S
    while time.monotonic() < deadline:
        if process.poll() is not None:
            raise Failure("the program ended (code %d) before its dialog appeared: %s"
                          % (process.returncode, process.stderr.read().strip()))
        found = e2e.x_tool(env, "xdotool", "search", "--onlyvisible", "--name",
                           "^%s$" % DIALOG_TITLE, check=False).split()
        if found:
            return found[0]
        time.sleep(0.05)
    raise Failure("no window titled %r appeared" % DIALOG_TITLE)


def read_report(process):
    """The program's report so far as a dict, without waiting for its end."""
    report = {}
    while True:
        line = process.stdout.readline()
        if not line:
            return report
        key, _, value = line.rstrip("\n").partition(": ")
        report[key] = value
        if key == "selected":
            return report


def case_dialog(wine, args, env):
    """Dialog 103 over two drivers: both rows sorted, the first selected;
    Enter takes the selected row's driver, a double click only selects,
    Escape and the close box cancel (the choice stays with the list's
    head, the last one reported)."""
    def close(dialog, process, report):
        e2e.x_tool(env, args.closer, dialog)

    def double_click(dialog, process, report):
        # Only selects: the dialog stays.
        x, y = report["row 1 at"].split()
        e2e.x_tool(env, "xdotool", "mousemove", x, y, "click", "--repeat", "2", "--delay", "80", "1")
        time.sleep(0.5)
        if process.poll() is not None:
            raise Failure("the dialog ended at a double click")

    runs = (
        ("Return", ("Return",), "1", "0", "alpha board"),
        ("Down Return", ("Down", "Return"), "1", "0", "Primary display"),
        ("double click on row 1, Return", (double_click, "Return"), "1", "0", "Primary display"),
        ("Escape", ("Escape",), "0", "1", "Primary display"),
        ("close request", (close,), "0", "1", "Primary display"),
    )
    for how, actions, result, cancelled, driver in runs:
        demo = e2e.Demo(args, env, with_logo=False, launcher=wine.command)
        try:
            dialog = find_dialog(env, demo.process)
            _, _, width, height = e2e.window_geometry(env, dialog)
            report = read_report(demo.process)
            for action in actions:
                if callable(action):
                    action(dialog, demo.process, report)
                else:
                    e2e.press(env, dialog, action)
            e2e.wait_exit(demo.process, 0, how)
            report.update(read_report(demo.process))
            rows = [report[key] for key in sorted(report) if key.startswith("row ") and " at" not in key]
            want = {"dialog": DIALOG_TITLE, "selected": "0", "result": result,
                    "cancelled": cancelled, "driver": driver}
            wrong = {k: report.get(k) for k, v in want.items() if report.get(k) != v}
            if rows != DIALOG_ROWS or wrong:
                raise Failure("after %s: rows %s and %s, expected rows %s and %s"
                              % (how, rows, wrong, DIALOG_ROWS, want))
            print("%s: a %dx%d dialog with rows %s, row 0 selected; result %s, cancelled %s,"
                  " driver %r" % (how, width, height, DIALOG_ROWS, result, cancelled, driver))
        finally:
            demo.close()


def case_fullscreen_without_desktop(wine, args, env):
    """On the X server itself Wine cannot set 320 x 240 (Xvfb's RandR has
    only its own mode): one line naming the step, code 1, no window left."""
    line = "lightsource: the full-screen display: SetDisplayMode failed\n"
    demo = e2e.Demo(args, env, options=("--mode", "3"), launcher=wine.command)
    try:
        try:
            code = demo.process.wait(timeout=e2e.APPEAR_LIMIT_S)
        except subprocess.TimeoutExpired:
            raise Failure("--mode 3 did not end on a server without the mode")
        err = demo.process.stderr.read()
        if code != 1 or err != line:
            raise Failure("--mode 3: expected code 1 and %r, got code %d and %r" % (line, code, err))
        if e2e.x_tool(env, "xdotool", "search", "--onlyvisible", "--name", e2e.TITLE,
                      check=False).split():
            raise Failure("a window stayed")
        print("--mode 3 without a Wine desktop: code 1, %r" % err)
    finally:
        demo.close()


def case_options(wine, args, env):
    """The command line WinMain receives: --version and --help end with 0,
    a bad option with 2 and one line naming it, a display that is not there
    with 1 and its line; --scale 2 gives a client
    area of twice the frame; F11 switches to full screen and back."""
    for options, code, out_start, err in (
            (("--version",), 0, "lightsource (Zinnober Lightsource Logo)", ""),
            (("--help",), 0, "", ""),
            (("--bogus",), 2, "", "lightsource: unknown option --bogus"),
            (("--mode", "9"), 2, "", "lightsource: "),
            # The same answers as on Linux: an option of another mode, a
            # display that is not there.
            (("--fit", "aspect"), 2, "", "lightsource: --fit is for modes 1 and 2, not mode 0 "),
            (("--display", "1"), 1, "", "lightsource: display 1: not there (this desktop has 1 display)\n"),
    ):
        demo = e2e.Demo(args, env, options=options, launcher=wine.command)
        try:
            try:
                got = demo.process.wait(timeout=e2e.APPEAR_LIMIT_S)
            except subprocess.TimeoutExpired:
                raise Failure("%s did not end" % " ".join(options))
            out, err_text = demo.process.stdout.read(), demo.process.stderr.read()
            if got != code or not out.startswith(out_start) or (code == 0 and not out):
                raise Failure("%s: code %d and %r, expected %d and %r..." % (" ".join(options), got, out,
                                                                           code, out_start))
            if (err and not (err_text.startswith(err) and err_text.count("\n") == 1)) or \
                    (not err and err_text):
                raise Failure("%s: standard error %r" % (" ".join(options), err_text))
            print("%s: code %d" % (" ".join(options), got))
        finally:
            demo.close()
    demo = e2e.Demo(args, env, options=("--scale", "2"), launcher=wine.command)
    try:
        window = e2e.find_window(env, demo.process)
        e2e.wait_for_picture(env, window, 1)
        # Unmanaged, Wine's X window is the whole window, its own frame included.
        outer = (640 + OUTER[0] - CLIENT[0], 480 + OUTER[1] - CLIENT[1])
        got = e2e.window_geometry(env, window)[2:]
        if got != outer:
            raise Failure("--scale 2: window of %dx%d, expected %dx%d around a 640 x 480 client area"
                          % (got + outer))
        start = e2e.window_geometry(env, window)
        e2e.press(env, window, "F11")
        e2e.wait_geometry(env, window, (0, 0) + OPTIONS_SCREEN, "F11")
        e2e.press(env, window, "F11")
        e2e.wait_geometry(env, window, start, "F11 again")
        print("--scale 2: client 640 x 480; F11 to %r and back to %r" % ((0, 0) + OPTIONS_SCREEN, start))
        e2e.press(env, window, "Escape")
        e2e.wait_exit(demo.process, 0, "Escape")
    finally:
        demo.close()


def windows_path(path):
    """A file of this machine as Wine's drive Z: names it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def start_child(wine, env, how, program, *options, cwd=None):
    """lightsource-start-child (console, shared or desktop) running program
    in its own folder, or in cwd; returns the process, whose standard output
    is its report (UTF-8)."""
    return subprocess.Popen(wine.command(wine.args.start_child, how, windows_path(program), *options),
                            cwd=cwd or os.path.dirname(program), env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, encoding="utf-8",
                            errors="replace")


def read_child_report(process, what):
    try:
        out, err = process.communicate(timeout=e2e.APPEAR_LIMIT_S)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        raise Failure("%s did not end" % what)
    lines = out.splitlines()
    if process.returncode != 0 or not lines or not lines[-1].startswith("exit "):
        raise Failure("%s: no report (code %d): %r %r" % (what, process.returncode, out, err))
    return "\n".join(lines[:-1]).rstrip("\n"), int(lines[-1].split()[1])


def case_console(wine, args, env):
    """Started as cmd starts a GUI program (from a console, with no standard
    handles) the demo writes its texts and F12's file names to that
    console; started from the desktop (no console either) it shows its
    texts in a message box; through Wine's own cmd the text arrives too."""
    if not args.start_child:
        raise Failure("--start-child is needed")
    folder = tempfile.mkdtemp(prefix="lightsource-e2e-")
    program = os.path.join(folder, "lightsource.exe")
    shutil.copy(args.program, program)
    try:
        piped = {}
        for option in ("--help", "--version"):
            result = subprocess.run(wine.command(program, option), cwd=folder,
                                    env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True)
            piped[option] = result.stdout.rstrip("\n")
        bogus = "unknown option --bogus (lightsource --help lists the options)"
        missing = "lgo320.bmp: not in the working folder ("
        for how, options, code, want in (
                ("console", ("--help",), 0, piped["--help"]),
                ("console", ("--version",), 0, piped["--version"]),
                ("console", ("--bogus",), 2, "lightsource: " + bogus),
                ("console", (), 1, "lightsource: " + missing),
                ("desktop", ("--help",), 0, "caption: %s\ntext:\n%s\n-- end of text" % (e2e.TITLE, piped["--help"])),
                ("desktop", ("--version",), 0, "caption: %s\ntext:\n%s\n-- end of text" % (e2e.TITLE, piped["--version"])),
                ("desktop", ("--bogus",), 2, "caption: %s\ntext:\n%s\n-- end of text" % (e2e.TITLE, bogus)),
        ):
            what = "%s %s" % (how, " ".join(options) or "without a logo")
            shown, got = read_child_report(start_child(wine, env, how, program, *options), what)
            fits = shown.startswith(want) if want.endswith("(") else shown == want
            if got != code or not fits:
                raise Failure("%s: code %d and %r, expected %d and %r" % (what, got, shown, code, want))
            print("%s: code %d, the text as expected" % (what, got))

        # Through Wine's cmd, whose standard handles Wine hands on to the GUI
        # programs it starts: the line arrives on cmd's output.
        result = subprocess.run(wine.command("cmd.exe", "/c", windows_path(program), "--version"),
                                cwd=folder, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                                text=True)
        if result.returncode != 0 or result.stdout.rstrip("\r\n") != piped["--version"]:
            raise Failure("cmd /c lightsource.exe --version: code %d and %r"
                          % (result.returncode, result.stdout))
        print("cmd /c lightsource.exe --version: code 0, %r" % result.stdout.rstrip("\r\n"))

        # F12's file name, on the console the demo was started from.
        shutil.copy(args.logo, os.path.join(folder, "lgo320.bmp"))
        f12_from_a_console(wine, env, program, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


WS_POPUP = 0x80000000
WS_EX_TOPMOST = 0x8
# A captioned, resizable window (with the WS_VISIBLE and WS_CLIPSIBLINGS
# every shown top-level window has): mode 2's window when it leaves full
# screen.
RESIZABLE_SHOWN = 0x14CF0000


class WindowState:
    """One line of lightsource-window-report."""

    def __init__(self, line):
        words = line.split()
        values = dict(zip(words[0::2], words[1::2]))
        if words[:1] != ["style"] or len(words) != 19:
            raise Failure("the window report said %r" % line)
        self.style = int(values["style"], 16)
        self.exstyle = int(values["exstyle"], 16)
        self.window = tuple(int(v) for v in words[5:9])
        self.client = (int(words[10]), int(words[11]))
        self.dpi = int(values["dpi"])
        self.work = tuple(int(v) for v in words[15:19])
        self.line = line.strip()

    def key(self):
        return self.style, self.exstyle, self.window, self.client, self.dpi

    def __eq__(self, other):
        return self.key() == other.key()


class WindowReport:
    """lightsource-window-report beside the demo: the window as the system
    holds it, read line by line as it changes."""

    def __init__(self, wine, env, *options):
        self.process = subprocess.Popen(wine.command(wine.args.window_report, *options), env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)
        self.state = None
        self.seen = []
        # Read unbuffered: lines come in bursts, and a buffered reader would
        # hold some back from select.
        self.pending = b""

    def next_line(self, limit_s, what):
        while b"\n" not in self.pending:
            ready, _, _ = select.select([self.process.stdout], [], [], max(limit_s, 0))
            chunk = os.read(self.process.stdout.fileno(), 4096) if ready else b""
            if not chunk:
                raise Failure("%s: the window stayed %s (before it: %s)"
                              % (what, self.state and self.state.line, "; ".join(self.seen[-4:-1])))
            self.pending += chunk
        line, self.pending = self.pending.split(b"\n", 1)
        return line.decode()

    def wait_for(self, check, what):
        """The first state (the present one included) that check accepts."""
        deadline = time.monotonic() + e2e.APPEAR_LIMIT_S
        while self.state is None or not check(self.state):
            self.state = WindowState(self.next_line(deadline - time.monotonic(), what))
            self.seen.append(self.state.line)
        return self.state

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


def covers(screen):
    """The full-screen state: a topmost popup over the whole screen."""
    return lambda s: (s.style & WS_POPUP and s.exstyle & WS_EX_TOPMOST and
                      s.window == (0, 0) + screen and s.client == screen)


def round_trips(env, window, report, windowed, screen, count, mode):
    """count times F11 to full screen and F11 back, to exactly windowed."""
    for trip in range(1, count + 1):
        e2e.press(env, window, "F11")
        report.wait_for(covers(screen), "mode %d, F11 (round trip %d)" % (mode, trip))
        e2e.press(env, window, "F11")
        report.wait_for(lambda s: s == windowed, "mode %d, F11 again (round trip %d)" % (mode, trip))


@contextlib.contextmanager
def watched_demo(wine, args, env, options, place=()):
    """The demo with options (paced, to spare the machine) and the window
    report beside it, which first places the window when place is given:
    (demo, its X window, report)."""
    demo = e2e.Demo(args, env, options=tuple(options) + ("--fps", "30"), launcher=wine.command)
    report = None
    try:
        window = e2e.find_window(env, demo.process)
        report = WindowReport(wine, env, *(("--place",) + tuple(place) if place else ()))
        yield demo, window, report
    finally:
        if report is not None:
            report.close()
        demo.close()


def leave_covering(env, window, report, screen):
    """F11 in mode 2, which begins full screen: a captioned resizable
    window, not topmost, centred, with a client area of twice the frame."""
    e2e.press(env, window, "F11")
    windowed = report.wait_for(lambda s: not s.style & WS_POPUP and s.client == (640, 480), "mode 2, F11")
    left, top, right, bottom = windowed.window
    if windowed.style != RESIZABLE_SHOWN or windowed.exstyle & WS_EX_TOPMOST or \
            abs(left + right - screen[0]) > 1 or abs(top + bottom - screen[1]) > 1:
        raise Failure("mode 2 left full screen as %s: expected style 0x%08x, not topmost, centred"
                      % (windowed.line, RESIZABLE_SHOWN))
    return windowed


def case_full_screen_round_trips(wine, args, env):
    """Alt+Enter/F11 and back restores exactly the style, outer rectangle
    and client area the window had, ten times over: modes 0 and 1 after
    being moved (and mode 1 resized) by the user; mode 2, which begins full
    screen, comes back as a captioned resizable window with a client area of
    twice the frame, centred, and then to exactly that."""
    if not args.window_report:
        raise Failure("--window-report is needed")
    screen = OPTIONS_SCREEN
    for mode, place in ((0, ("100", "50")), (1, ("120", "60", "500", "400")), (2, ())):
        with watched_demo(wine, args, env, ("--mode", str(mode)), place) as (demo, window, report):
            if mode == 2:
                start = report.wait_for(covers(screen), "mode 2 at its start")
                windowed = leave_covering(env, window, report, screen)
                e2e.press(env, window, "F11")
                report.wait_for(lambda s: s == start, "mode 2, back to full screen")
                print("mode 2: from %s to %s and back" % (start.line, windowed.line))
            else:
                x, y = int(place[0]), int(place[1])
                windowed = report.wait_for(lambda s: s.window[:2] == (x, y), "mode %d, placed" % mode)
                if len(place) == 4 and windowed.window[2:] != (x + int(place[2]), y + int(place[3])):
                    raise Failure("mode %d was not resized: %s" % (mode, windowed.line))
            round_trips(env, window, report, windowed, screen, 10, mode)
            print("mode %d: ten round trips, each back to exactly %s" % (mode, windowed.line))
            e2e.press(env, window, "Escape")
            e2e.wait_exit(demo.process, 0, "Escape")


# 150 %, as a high-DPI case sets the prefix's DPI for its run.
HIGH_DPI = 144


def set_prefix_dpi(wine, env, dpi):
    """The DPI of the prefix's next session (HKCU\\Control Panel\\Desktop
    LogPixels); the session now is ended."""
    subprocess.run(wine.command("reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t",
                                "REG_DWORD", "/d", str(dpi), "/f"),
                   env=env, check=True, stdin=subprocess.DEVNULL, capture_output=True)
    subprocess.run(["wineserver", "-k"], env=dict(env, WINEPREFIX=wine.args.prefix), capture_output=True)
    subprocess.run(["wineserver", "-w"], env=dict(env, WINEPREFIX=wine.args.prefix), capture_output=True)


def comfortable_scale(state):
    """--scale auto's choice for the display the window is on, with the
    window's edges as they are: the largest whole scale whose window fits
    the work area, at most three quarters of its smaller side high (1 where
    only 1 fits)."""
    work_width = state.work[2] - state.work[0]
    work_height = state.work[3] - state.work[1]
    edge_width = state.window[2] - state.window[0] - state.client[0]
    edge_height = state.window[3] - state.window[1] - state.client[1]
    fits = [n for n in range(1, 17)
            if n * 320 + edge_width <= work_width and n * 240 + edge_height <= work_height]
    largest = max(fits, default=0)
    return min(largest, max(1, min(work_width, work_height) * 3 // 4 // 240)) if largest else 0


def case_scale_at_high_dpi(wine, args, env):
    """At 150 % (LogPixels 144) the program's sizes are physical pixels:
    --scale auto in modes 0 and 1 gives a client area of exactly N times the
    frame, N as the rule gives it for the display's work area and the
    window's edges drawn for that DPI; --scale 3 gives exactly three times;
    mode 2 leaves full screen with exactly twice the frame."""
    if not args.window_report:
        raise Failure("--window-report is needed")
    set_prefix_dpi(wine, env, HIGH_DPI)
    try:
        check_scale_at_high_dpi(wine, args, env)
    finally:
        set_prefix_dpi(wine, env, 96)


def check_scale_at_high_dpi(wine, args, env):
    screen = OPTIONS_SCREEN
    for mode, scale in ((0, "auto"), (1, "auto"), (0, "3")):
        with watched_demo(wine, args, env, ("--mode", str(mode), "--scale", scale)) as (_, _, report):
            state = report.wait_for(lambda s: True, "mode %d, --scale %s" % (mode, scale))
            n = comfortable_scale(state) if scale == "auto" else int(scale)
            if state.dpi != HIGH_DPI or n < 2 or state.client != (320 * n, 240 * n):
                raise Failure("mode %d, --scale %s at %d DPI: %s; expected a client area of %dx%d"
                              % (mode, scale, HIGH_DPI, state.line, 320 * n, 240 * n))
            print("mode %d, --scale %s at %d DPI: %s, %d times the frame" % (mode, scale, HIGH_DPI, state.line, n))
    with watched_demo(wine, args, env, ("--mode", "2")) as (demo, window, report):
        report.wait_for(covers(screen), "mode 2 at its start")
        state = leave_covering(env, window, report, screen)
        if state.dpi != HIGH_DPI:
            raise Failure("mode 2's window is drawn for %d DPI, not %d" % (state.dpi, HIGH_DPI))
        print("mode 2, F11 at %d DPI: %s" % (HIGH_DPI, state.line))
        e2e.press(env, window, "Escape")
        e2e.wait_exit(demo.process, 0, "Escape")


# Folders named in scripts that no ANSI code page spells together; the
# program's holds a character beyond the 16-bit range too.
PROGRAM_FOLDER = "демо папка 光 🌈"
WORKING_FOLDER = "рабочая папка 光"


def run_utf8(command, cwd, env):
    """Runs a command to its end; its output read as UTF-8."""
    return subprocess.run(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                          encoding="utf-8", errors="replace", timeout=e2e.APPEAR_LIMIT_S)


def start_utf8(command, cwd, env):
    return subprocess.Popen(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, encoding="utf-8", errors="replace")


def screenshot_by_f12(env, process, work):
    """F12 in the demo's window: the one screenshot in the working folder."""
    window = e2e.find_window(env, process)
    e2e.wait_for_picture(env, window, 1)
    e2e.press(env, window, "F12")
    deadline = time.monotonic() + e2e.APPEAR_LIMIT_S
    while not [n for n in os.listdir(work) if n.endswith(".png")]:
        if time.monotonic() > deadline:
            raise Failure("F12 wrote no screenshot in %s" % work)
        time.sleep(0.05)
    return window, [n for n in os.listdir(work) if n.endswith(".png")][0]


def f12_from_a_console(wine, env, program, work):
    """The demo started from a console in work, which holds no screenshot
    yet: F12's file there, its full name on that console, exit code 0."""
    process = start_child(wine, env, "console", program, "--fps", "30", cwd=work)
    try:
        window, name = screenshot_by_f12(env, process, work)
        e2e.press(env, window, "Escape")
        shown, code = read_child_report(process, "the demo from a console")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    if code != 0 or shown != windows_path(os.path.join(work, name)):
        raise Failure("F12 from a console: code %d and %r, expected 0 and the name of %s" % (code, shown, name))
    print("F12 from a console: the console shows %s" % shown)


def check_unicode_folders(wine, env, base, demo_built, frames_built):
    """The demo and the frames tool in a folder of PROGRAM_FOLDER, working
    in one of WORKING_FOLDER."""
    home = os.path.join(base, PROGRAM_FOLDER)
    work = os.path.join(base, WORKING_FOLDER)
    os.mkdir(home)
    os.mkdir(work)
    demo = os.path.join(home, "lightsource.exe")
    frames = os.path.join(home, "lightsource-frames.exe")
    logo = os.path.join(home, "lgo320.bmp")
    shutil.copy(demo_built, demo)
    shutil.copy(frames_built, frames)

    # Without a logo anywhere, the line names both places, on standard
    # error and in the message box alike.
    missing = "lgo320.bmp: not in the working folder (%s) nor beside the program (%s)" % (
        windows_path(work), windows_path(logo))
    result = run_utf8(wine.command(demo), work, env)
    if result.returncode != 1 or result.stderr != "lightsource: %s\n" % missing:
        raise Failure("no logo: code %d and %r, expected 1 and the line %r"
                      % (result.returncode, result.stderr, missing))
    shown, code = read_child_report(start_child(wine, env, "desktop", demo, cwd=work), "no logo, desktop")
    if code != 1 or shown != "caption: %s\ntext:\n%s\n-- end of text" % (e2e.TITLE, missing):
        raise Failure("no logo, from the desktop: code %d and %r" % (code, shown))
    print("no logo: %r, on standard error and in the message box" % missing)

    # The logo beside the program; F12 writes in the working folder and
    # names the file on standard output.
    shutil.copy(wine.args.logo, logo)
    process = start_utf8(wine.command(demo, "--fps", "30"), work, env)
    try:
        window, name = screenshot_by_f12(env, process, work)
        line = e2e.read_line(process.stdout, e2e.APPEAR_LIMIT_S, "F12")
        if line != windows_path(os.path.join(work, name)) + "\n":
            raise Failure("F12 printed %r for %s" % (line, name))
        e2e.press(env, window, "Escape")
        e2e.wait_exit(process, 0, "Escape")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    print("F12 in the working folder, named on standard output: %s" % line.rstrip("\n"))

    # The frames tool renders the readings again from the logo beside it,
    # into files of such names there, by absolute and relative names.
    first, second = re.fullmatch(r"lightsource-(\d+)-(\d+)\.png", name).groups()
    shot = open(os.path.join(work, name), "rb").read()
    again = "кадр %s 🌈.png" % first
    raw = os.path.join(work, "кадр 光.raw")
    result = run_utf8(wine.command(frames, "--logo", windows_path(logo), "--ms", "%s,%s" % (first, second),
                                   "--png", again, "--rgb565", windows_path(raw)), work, env)
    if result.returncode != 0 or result.stderr:
        raise Failure("the frames tool in %s: code %d and %r" % (work, result.returncode, result.stderr))
    if open(os.path.join(work, again), "rb").read() != shot or os.path.getsize(raw) != 320 * 240 * 2:
        raise Failure("the frames tool's %s is not the screenshot %s" % (again, name))
    os.remove(os.path.join(work, again))
    os.remove(raw)
    print("the frames tool read %s and wrote %r, the screenshot's bytes" % (windows_path(logo), again))

    # Its messages name such files as they are, on a pipe and on a console.
    absent = "нет 光 🌈.bmp"
    line = "lightsource-frames: %s: cannot be opened: " % absent
    result = run_utf8(wine.command(frames, "--logo", absent, "--ms", "0", "--png", "x.png"), home, env)
    shown, code = read_child_report(start_child(wine, env, "shared", frames, "--logo", absent, "--ms", "0",
                                                "--png", "x.png", cwd=home), "the frames tool on a console")
    for how, text, got in (("standard error", result.stderr, result.returncode), ("the console", shown, code)):
        if got != 1 or not text.startswith(line) or text.count("\n") != (1 if how == "standard error" else 0):
            raise Failure("frames tool, absent logo, on %s: code %d and %r" % (how, got, text))
    print("the frames tool on standard error and on a console: %r" % shown)

    # From a console, F12's name appears there as it is.
    for screenshot in [n for n in os.listdir(work) if n.endswith(".png")]:
        os.remove(os.path.join(work, screenshot))
    f12_from_a_console(wine, env, demo, work)


def case_unicode_folders(wine, args, env):
    """In folders named in other scripts the programs work as anywhere:
    the shipped ones (their manifest asks for UTF-8 as the code page) and
    builds without the manifest, whose A calls speak the ANSI code page."""
    if not args.start_child or not args.ansi_program or not args.ansi_frames:
        raise Failure("--start-child, --ansi-program and --ansi-frames are needed")
    for what, demo, frames in (("with the manifest", args.program, args.frames),
                               ("without the manifest", args.ansi_program, args.ansi_frames)):
        print("-- %s" % what)
        base = tempfile.mkdtemp(prefix="lightsource-e2e-")
        try:
            check_unicode_folders(wine, env, base, demo, frames)
        finally:
            shutil.rmtree(base, ignore_errors=True)


WINDOW_CASES = (case_window, case_close, case_screenshot, case_missing_logo,
                case_missing_logo_from_the_desktop,
                case_fullscreen_without_desktop)
# A screen larger than --scale 2's window: the system keeps a window within
# the screen's size and its own edges.
OPTIONS_SCREEN = (1024, 768)
SUITES = {
    # name: (cases, the X server's screen and depth, registry settings of the prefix)
    "window": (WINDOW_CASES, e2e.SCREEN, 24, ()),
    "options": ((case_options, case_console, case_unicode_folders, case_full_screen_round_trips,
                 case_scale_at_high_dpi), OPTIONS_SCREEN, 24, ()),
    "fullscreen": ((case_fullscreen,), e2e.SCREEN, 16, DESKTOP_SETTINGS),
    "dialog": ((case_dialog,), e2e.SCREEN, 24, ()),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cases", choices=sorted(SUITES), default="window")
    for name in ("program", "frames", "wine-run", "prefix", "logo", "icon", "closer"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--start-child", default="", help="lightsource-start-child.exe (the console cases)")
    parser.add_argument("--ansi-program", default="", help="the demo without its manifest (unicode_folders)")
    parser.add_argument("--ansi-frames", default="", help="the frames tool without its manifest")
    parser.add_argument("--window-report", default="", help="lightsource-window-report.exe (full screen)")
    args = parser.parse_args()
    for name in ("program", "frames", "wine_run", "prefix", "logo", "icon", "closer", "start_child",
                 "ansi_program", "ansi_frames", "window_report"):
        if getattr(args, name):
            setattr(args, name, os.path.abspath(getattr(args, name)))
    wine = Wine(args)
    cases, screen, depth, settings = SUITES[args.cases]
    try:
        e2e.need_tools()
        server, display = e2e.start_xvfb(screen, depth=depth)
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    env = dict(os.environ, DISPLAY=display)
    env.pop("WAYLAND_DISPLAY", None)
    try:
        # The prefix and its session first, so that no case waits for them.
        subprocess.run(wine.command("cmd.exe", "/c", "exit"), env=env, check=True,
                       stdin=subprocess.DEVNULL, capture_output=True)
        for key, name, value in settings:
            subprocess.run(wine.command("reg", "add", key, "/v", name, "/d", value, "/f"), env=env,
                           check=True, stdin=subprocess.DEVNULL, capture_output=True)
        if settings:
            # The settings take effect with the prefix's next session.
            subprocess.run(["wineserver", "-k"], env=dict(env, WINEPREFIX=args.prefix),
                           capture_output=True)
        for case in cases:
            print("== %s" % case.__name__[len("case_"):])
            case(wine, args, env)
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    finally:
        # The prefix's Wine server and desktop belong to this X server.
        subprocess.run(["wineserver", "-k"], env=dict(env, WINEPREFIX=args.prefix),
                       capture_output=True)
        server.terminate()
        server.wait()
    print("passed: the Windows %s cases under Wine" % args.cases)
    return 0


if __name__ == "__main__":
    sys.exit(main())
