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
              --closer lightsource-x-close

The window cases (the default) run lightsource.exe. fullscreen runs a build
fixed to the exclusive full screen inside a Wine desktop on a 16-bit
screen; dialog runs lightsource-driver-dialog.exe, the driver choice over
two drivers, and reads its report.
"""
import argparse
import ctypes
import ctypes.util
import os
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
    a bad option with 2 and one line naming it; --scale 2 gives a client
    area of twice the frame; F11 switches to full screen and back."""
    for options, code, out_start, err in (
            (("--version",), 0, "lightsource (Zinnober Lightsource Logo)", ""),
            (("--help",), 0, "", ""),
            (("--bogus",), 2, "", "lightsource: unknown option --bogus"),
            (("--mode", "9"), 2, "", "lightsource: "),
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


def start_child(wine, env, how, program, *options):
    """lightsource-start-child (console or desktop) running program in its
    own folder; returns the process, whose standard output is its report."""
    return subprocess.Popen(wine.command(wine.args.start_child, how, windows_path(program), *options),
                            cwd=os.path.dirname(program), env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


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
        process = start_child(wine, env, "console", program)
        try:
            window = e2e.find_window(env, process)
            e2e.wait_for_picture(env, window, 1)
            e2e.press(env, window, "F12")
            deadline = time.monotonic() + e2e.APPEAR_LIMIT_S
            while not [n for n in os.listdir(folder) if n.endswith(".png")]:
                if time.monotonic() > deadline:
                    raise Failure("F12 wrote no screenshot")
                time.sleep(0.05)
            e2e.press(env, window, "Escape")
            shown, got = read_child_report(process, "the demo from a console")
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
        name = [n for n in os.listdir(folder) if n.endswith(".png")][0]
        if got != 0 or shown != windows_path(os.path.join(folder, name)):
            raise Failure("F12 from a console: code %d and %r, expected 0 and the name of %s"
                          % (got, shown, name))
        print("F12 from a console: the console shows %s" % shown)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


WINDOW_CASES = (case_window, case_close, case_screenshot, case_missing_logo,
                case_missing_logo_from_the_desktop,
                case_fullscreen_without_desktop)
# A screen larger than --scale 2's window: the system keeps a window within
# the screen's size and its own edges.
OPTIONS_SCREEN = (1024, 768)
SUITES = {
    # name: (cases, the X server's screen and depth, registry settings of the prefix)
    "window": (WINDOW_CASES, e2e.SCREEN, 24, ()),
    "options": ((case_options, case_console), OPTIONS_SCREEN, 24, ()),
    "fullscreen": ((case_fullscreen,), e2e.SCREEN, 16, DESKTOP_SETTINGS),
    "dialog": ((case_dialog,), e2e.SCREEN, 24, ()),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cases", choices=sorted(SUITES), default="window")
    for name in ("program", "frames", "wine-run", "prefix", "logo", "icon", "closer"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--start-child", default="", help="lightsource-start-child.exe (the console cases)")
    args = parser.parse_args()
    for name in ("program", "frames", "wine_run", "prefix", "logo", "icon", "closer", "start_child"):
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
