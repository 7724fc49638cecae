#!/usr/bin/env python3
"""End-to-end checks of the real demo on a private X server (Xvfb).

Each case starts its own Xvfb on a free display (the dialog cases Xorg with
its dummy driver, for several displays), runs the program as a user would
(in a folder holding the logo, or not) and looks at the result with the X
tools: xdotool, xwininfo, xprop and ImageMagick's import.

  e2e_demo.py --case CASE (one of CASES at the end)
              --program PATH --logo PATH --closer PATH [--other PATH] [--save-screenshot PNG]
              [--frames PATH] [--sanitized]
"""
import argparse
import os
import random
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

TITLE = "Zinnober Lightsource Logo"
SCREEN = (640, 480)
FRAME = (320, 240)
STAMP_ROWS = range(96, 141)  # logo rows stamped into the frame
# Bounds against a hang, not measures of speed.
APPEAR_LIMIT_S = 20.0
EXIT_LIMIT_S = 5.0


class Failure(Exception):
    pass


def need_tools():
    missing = [t for t in ("Xvfb", "xdotool", "xwininfo", "xprop", "import")
               if shutil.which(t) is None]
    if missing:
        raise Failure("missing tools: %s (Debian: xvfb xdotool x11-utils imagemagick)"
                      % " ".join(missing))


def start_xvfb(screen=SCREEN, depth=24):
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
         "%dx%dx%d" % (screen + (depth,)), "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    return server, read_display(server, read_end, Failure("Xvfb did not start"))


def read_display(server, read_end, failure):
    """The display an X server started with -displayfd names once it is
    ready; failure is raised if it ends first."""
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                server.kill()
                server.wait()
                raise failure
            number += chunk
    return ":" + number.decode().strip()


# Displays of Xorg's dummy driver, one output each: (width, height, x, y).
# Two side by side: DUMMY0 of 640 x 480 at the origin, DUMMY1 of 800 x 600
# to its right. Twelve of 320 x 240 in a grid of four columns, more than the
# dialog's list shows at once.
TWO_DISPLAYS = ((640, 480, 0, 0), (800, 600, 640, 0))
TWELVE_DISPLAYS = tuple((320, 240, 320 * (i % 4), 240 * (i // 4)) for i in range(12))


def displays_conf(displays):
    """An Xorg configuration of the dummy driver with these displays."""
    device = ['Section "Device"', '  Identifier "card"', '  Driver "dummy"', '  VideoRam 65536']
    monitors = []
    for i, (width, height, x, y) in enumerate(displays):
        device.append('  Option "Monitor-DUMMY%d" "monitor%d"' % (i, i))
        # A mode of about 60 Hz with the usual blanking.
        total_w, total_h = width + 160, height + 45
        clock = total_w * total_h * 60 / 1e6
        monitors += ['Section "Monitor"', '  Identifier "monitor%d"' % i,
                     '  HorizSync 5.0-1000.0', '  VertRefresh 5.0-200.0',
                     '  Modeline "%dx%d" %.3f %d %d %d %d %d %d %d %d'
                     % (width, height, clock, width, width + 16, width + 112, total_w,
                        height, height + 10, height + 12, total_h),
                     '  Option "PreferredMode" "%dx%d"' % (width, height),
                     '  Option "Position" "%d %d"' % (x, y),
                     '  Option "Enable" "true"', 'EndSection']
    device.append('EndSection')
    virtual_w = max(x + w for w, _, x, _ in displays)
    virtual_h = max(y + h for _, h, _, y in displays)
    screen = ['Section "Screen"', '  Identifier "screen"', '  Device "card"',
              '  Monitor "monitor0"', '  DefaultDepth 24', '  SubSection "Display"',
              '    Depth 24', '    Virtual %d %d' % (virtual_w, virtual_h), '  EndSubSection',
              'EndSection']
    return "\n".join(device + monitors + screen) + "\n"


SECOND_DISPLAY = (640, 0, 800, 600)
SKIPPED = 77  # the exit code ctest counts as a skipped test


class Skipped(Exception):
    pass


def start_displays(folder, displays):
    """Xorg with the dummy driver and these displays, or Skipped when this
    machine cannot run it (no Xorg, no dummy driver, not allowed)."""
    if shutil.which("Xorg") is None or not os.path.exists("/usr/lib/xorg/modules/drivers/dummy_drv.so"):
        raise Skipped("Xorg's dummy driver is not installed (Debian: xserver-xorg-video-dummy)")
    conf = os.path.join(folder, "xorg.conf")
    with open(conf, "w") as out:
        out.write(displays_conf(displays))
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xorg", "-displayfd", str(write_end), "-config", conf, "-logfile",
         os.path.join(folder, "xorg.log"), "-noreset", "-nolisten", "tcp", "-novtswitch",
         "-sharevts"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    return server, read_display(server, read_end, Skipped("Xorg with the dummy driver did not start here"))


def x_tool(env, *args, check=True):
    result = subprocess.run(args, env=env, capture_output=True, text=True)
    if check and result.returncode != 0:
        raise Failure("%s failed: %s" % (" ".join(args), result.stderr.strip()))
    return result.stdout


def find_window(env, program):
    deadline = time.monotonic() + APPEAR_LIMIT_S
    while time.monotonic() < deadline:
        if program.poll() is not None:
            raise Failure("the program ended (code %d) before its window appeared: %s"
                          % (program.returncode, program.stderr.read().strip()))
        found = x_tool(env, "xdotool", "search", "--onlyvisible", "--name", "^%s$" % TITLE,
                       check=False).split()
        if found:
            return found[0]
        time.sleep(0.05)
    raise Failure("no window titled %r appeared" % TITLE)


def window_geometry(env, window):
    info = {}
    for line in x_tool(env, "xwininfo", "-id", window).splitlines():
        if ":" in line:
            key, value = line.split(":", 1)
            info[key.strip()] = value.strip()
    return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
            int(info["Width"]), int(info["Height"]))


def screenshot(env, window):
    """The window's pixels as (width, height, bytes of r, g, b)."""
    deadline = time.monotonic() + APPEAR_LIMIT_S
    while True:
        # A window that is still being mapped cannot be read yet.
        result = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"],
                                env=env, capture_output=True)
        if result.returncode == 0:
            break
        if time.monotonic() > deadline:
            raise Failure("screenshot failed: %s" % result.stderr.decode().strip())
        time.sleep(0.05)
    ppm = result.stdout
    # "P6 <width> <height> 255" and one blank, then the pixels.
    fields, start = [], 0
    while len(fields) < 4:
        while ppm[start:start + 1].isspace():
            start += 1
        end = start
        while not ppm[end:end + 1].isspace():
            end += 1
        fields.append(ppm[start:end])
        start = end
    width, height = int(fields[1]), int(fields[2])
    raw = ppm[start + 1:]
    if fields[0] != b"P6" or len(raw) != width * height * 3:
        raise Failure("unreadable screenshot")
    return width, height, raw


def save_png(env, window, path):
    subprocess.run(["import", "-window", window, path], env=env, check=True)


def read_logo(path):
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    bits, = struct.unpack_from("<H", data, 28)
    if bits != 8 or width != FRAME[0]:
        raise Failure("unexpected logo %dx%d, %d bits" % (width, height, bits))
    stride = (width + 3) & ~3
    rows = abs(height)

    def row(y):  # y counted from the top
        stored = y if height < 0 else rows - 1 - y
        start = offset + stored * stride
        return data[start:start + width]
    return [row(y) for y in range(rows)]


def shown_grey(v):
    """What a stamped grey v looks like on the screen: the frame keeps
    red 5, green 6, blue 4 bits; shown channels repeat their top bits."""
    r5, g6, b5 = v >> 3, v >> 2, (v & 0xF0) >> 3
    return ((r5 << 3) | (r5 >> 2), (g6 << 2) | (g6 >> 4), (b5 << 3) | (b5 >> 2))


def frame_pixel(shot, scale, x, y):
    width, _, raw = shot
    i = ((y * scale) * width + x * scale) * 3
    return raw[i], raw[i + 1], raw[i + 2]


def check_stamp(shot, logo, scale):
    """No solid logo pixel of the stamped rows is darker than its grey (only
    rays through the holes add light to it); most show exactly that grey."""
    width, height, _ = shot
    columns = min(FRAME[0], width // scale)
    solid = exact = 0
    for y in STAMP_ROWS:
        if y * scale >= height:
            raise Failure("row %d is not on the screen" % y)
        for x in range(columns):
            v = logo[y][x]
            if v == 0:
                continue
            solid += 1
            want = shown_grey(v)
            got = frame_pixel(shot, scale, x, y)
            if any(g < w for g, w in zip(got, want)):
                raise Failure("logo pixel (%d, %d): %s is darker than its grey %s"
                              % (x, y, got, want))
            exact += got == want
    if solid == 0:
        raise Failure("the logo has no solid pixel in the stamped rows")
    share = exact / solid
    print("stamp: %d solid pixels, %.1f%% exactly their grey" % (solid, 100 * share))
    if share < 0.5:
        raise Failure("only %.1f%% of the solid logo pixels show their grey" % (100 * share))


def check_blocks(shot, scale):
    """Every frame pixel covers a scale x scale block of one colour."""
    width, height, raw = shot
    row_bytes = width * 3
    for by in range(0, height - scale + 1, scale):
        row = raw[by * row_bytes:(by + 1) * row_bytes]
        for dy in range(1, scale):
            if raw[(by + dy) * row_bytes:(by + dy + 1) * row_bytes] != row:
                raise Failure("rows %d and %d of a block differ" % (by, by + dy))
        for bx in range(0, width - scale + 1, scale):
            block = row[bx * 3:(bx + scale) * 3]
            if block != block[:3] * scale:
                raise Failure("block at (%d, %d) is not one colour" % (bx, by))


def wait_for_picture(env, window, scale):
    """A screenshot once the first frames are shown (the logo band lit)."""
    deadline = time.monotonic() + APPEAR_LIMIT_S
    while time.monotonic() < deadline:
        shot = screenshot(env, window)
        if any(frame_pixel(shot, scale, x, 100) != (0, 0, 0) for x in range(0, 300, 7)):
            return shot
        time.sleep(0.05)
    raise Failure("the window stayed black")


def until_shown(env, window, check, take=None):
    """Screenshots until check(shot) raises no Failure (the picture may
    still be on its way), and that shot; the last Failure at the limit."""
    deadline = time.monotonic() + APPEAR_LIMIT_S
    while True:
        shot = take() if take is not None else screenshot(env, window)
        try:
            check(shot)
            return shot
        except Failure:
            if time.monotonic() > deadline:
                raise
        time.sleep(0.05)


def check_motion(env, window, first):
    time.sleep(0.5)
    second = screenshot(env, window)
    changed = sum(1 for i in range(0, len(first[2]), 3)
                  if first[2][i:i + 3] != second[2][i:i + 3])
    share = changed / (first[0] * first[1])
    print("motion: %.1f%% of the pixels changed in 0.5 s" % (100 * share))
    if share < 0.02:
        raise Failure("the picture does not move")
    return second


def wait_exit(program, expected_code, what):
    start = time.monotonic()
    try:
        code = program.wait(timeout=EXIT_LIMIT_S)
    except subprocess.TimeoutExpired:
        describe_stuck(program)
        program.kill()
        program.wait()
        raise Failure("the program did not end after %s; its standard error: %r"
                      % (what, program.stderr.read()))
    print("%s: ended with code %d after %.0f ms" % (what, code, 1000 * (time.monotonic() - start)))
    err = program.stderr.read()
    if code != expected_code:
        raise Failure("exit code %d after %s, expected %d; its standard error: %r"
                      % (code, what, expected_code, err))
    if expected_code == 0 and "lightsource:" in err:
        raise Failure("unexpected message on standard error: %r" % err)
    if err:
        print("standard error (not the program's own): %r" % err)
    return err


def describe_stuck(program):
    """Where each thread of a program that does not end is waiting."""
    if shutil.which("gdb"):
        subprocess.run(["gdb", "-p", str(program.pid), "-batch", "-ex", "thread apply all bt"],
                       stdin=subprocess.DEVNULL)


def press(env, window, key):
    """A tap of the keys, as quick as xdotool makes it."""
    x_tool(env, "xdotool", "windowfocus", "--sync", window)
    x_tool(env, "xdotool", "key", key)


def press_escape_until_exit(env, window, program):
    """One tap of Escape, as quick as xdotool makes it, ends the program: a
    press is remembered until the effect loop has seen it, so even a press
    and release that a loaded machine hands over inside one frame counts."""
    press(env, window, "Escape")
    wait_exit(program, 0, "Escape")


def expect_client_size(env, window, expected, why):
    _, _, width, height = window_geometry(env, window)
    if (width, height) != expected:
        raise Failure("client area %dx%d, expected %dx%d (%s)" % ((width, height) + expected + (why,)))


class Demo:
    """The program in a fresh working folder, with or without the logo; as a
    context manager it ends the program and removes the folder on leaving.
    The program runs as a copy in the folder's bin/, beside which a logo lies
    only when beside_logo is set."""

    def __init__(self, args, env, with_logo=True, prepare=None, beside_logo=False, options=(),
                 launcher=None, stdout=subprocess.PIPE, preexec_fn=None):
        """prepare: called with the logo's path in the folder before the start;
        beside_logo: a copy of the logo beside the program too; options: the
        program's arguments; launcher: turns the program's copy in the
        folder's bin/ into the command that starts it (under Wine, say);
        stdout and preexec_fn: as subprocess.Popen takes them."""
        self.folder = tempfile.mkdtemp(prefix="lightsource-e2e-")
        if with_logo:
            shutil.copy(args.logo, os.path.join(self.folder, "lgo320.bmp"))
        if prepare is not None:
            prepare(os.path.join(self.folder, "lgo320.bmp"))
        self.bin = os.path.join(self.folder, "bin")
        os.mkdir(self.bin)
        program = os.path.join(self.bin, os.path.basename(args.program))
        shutil.copy(args.program, program)
        if beside_logo:
            shutil.copy(args.logo, os.path.join(self.bin, "lgo320.bmp"))
        command = (launcher(program) if launcher else [program]) + list(options)
        self.process = subprocess.Popen(command, cwd=self.folder, env=env,
                                        stdout=stdout, stderr=subprocess.PIPE,
                                        text=True, preexec_fn=preexec_fn)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def close(self):
        """Ends the program if it still runs and removes its folder."""
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def case_window(args, env):
    with Demo(args, env) as demo:
        window = find_window(env, demo.process)
        expect_client_size(env, window, (314, 233),
                           "the outer 320 x 258 less the 3-pixel edge and the 19-pixel caption")
        icon = x_tool(env, "xprop", "-id", window, "_NET_WM_ICON")
        if "Icon (32 x 32)" not in icon:
            raise Failure("the window shows no 32 x 32 icon")
        first = wait_for_picture(env, window, 1)
        second = check_motion(env, window, first)
        check_stamp(second, read_logo(args.logo), 1)
        check_resources(demo.process, args.sanitized)
        if args.save_screenshot:
            save_png(env, window, args.save_screenshot)
        press_escape_until_exit(env, window, demo.process)


# Bounds against a regression, not measures: on an X server without a
# graphics processor the demo loads no GL, and runs on the user-interface
# thread and the worker alone (SDL may add a thread of its own).
RESIDENT_LIMIT_KB = 40 * 1024
THREAD_LIMIT = 5


def check_resources(program, sanitized):
    status = {}
    with open("/proc/%d/status" % program.pid) as lines:
        for line in lines:
            key, _, value = line.partition(":")
            status[key] = value.split()
    resident, threads = int(status["VmRSS"][0]), int(status["Threads"][0])
    print("resources: %d kB resident, %d threads" % (resident, threads))
    if sanitized:
        print("resources: not bounded in a sanitizer build")
        return
    if resident > RESIDENT_LIMIT_KB or threads > THREAD_LIMIT:
        raise Failure("%d kB resident and %d threads, more than the %d kB and %d threads of mode 0"
                      % (resident, threads, RESIDENT_LIMIT_KB, THREAD_LIMIT))


def case_close(args, env):
    for how in ("close request", "Alt+F4", "SIGTERM"):
        with Demo(args, env) as demo:
            window = find_window(env, demo.process)
            wait_for_picture(env, window, 1)
            if how == "close request":
                x_tool(env, args.closer, window)
            elif how == "Alt+F4":
                press(env, window, "alt+F4")
            else:
                demo.process.send_signal(signal.SIGTERM)
            wait_exit(demo.process, 0, how)


def case_start_failures(args, env):
    # The logo missing on the X server: the program never tries to open a
    # window, and every place the logo is looked for is named. With no
    # display at all the display drivers cannot be listed, which start-up
    # settles before it reads the logo: the line says so, with the reason.
    missing = ("lightsource: lgo320.bmp: not in the working folder ({folder}) nor beside the program"
               " ({folder}/bin/lgo320.bmp) nor in the data folder ({folder}/share/lightsource/lgo320.bmp)\n")
    no_display = ("lightsource: the display drivers: cannot be listed: no display"
                  " (DISPLAY and WAYLAND_DISPLAY are unset)\n")
    cases = (
        (False, env["DISPLAY"], missing),
        (False, None, no_display),
        (True, None, no_display),
        # A display that is not there names itself, with the display
        # library's own reason.
        (True, ":4095", "lightsource: display :4095: cannot be opened ("),
    )
    for with_logo, display, message in cases:
        run_env = dict(env)
        if display is None:
            run_env.pop("DISPLAY")
        else:
            run_env["DISPLAY"] = display
        with Demo(args, run_env, with_logo=with_logo) as demo:
            message = message.replace("{folder}", demo.folder)
            code = demo.process.wait(timeout=EXIT_LIMIT_S)
            err = demo.process.stderr.read()
            whole = message.endswith("\n")
            if code != 1 or (err != message if whole else
                             not (err.startswith(message) and err.count("\n") == 1 and err.endswith("\n")
                                  and len(err) > len(message) + 1)):
                raise Failure("expected code 1 and %r, got code %d and %r" % (message, code, err))
            found = x_tool(env, "xdotool", "search", "--name", TITLE, check=False).split()
            if found:
                raise Failure("a window appeared")
        print("%s: code 1, %r, no window" % ("no display" if display is None else "display " + display,
                                             err))


def case_logo_beside(args, env):
    """No logo in the working folder: the copy beside the program is shown."""
    with Demo(args, env, with_logo=False, beside_logo=True) as demo:
        window = find_window(env, demo.process)
        wait_for_picture(env, window, 1)
        press_escape_until_exit(env, window, demo.process)
    print("logo beside the program: shown, Escape ends with 0")


def case_options(args, env):
    """The command line as a user types it: help, a fault, and options that
    take effect (a logo whose name has a space, the resizable mode)."""
    for options, code, out, err in (
            (["--help"], 0, "usage: lightsource", ""),
            (["--version"], 0, "lightsource (Zinnober Lightsource Logo) ", ""),
            (["--bogus"], 2, "", "lightsource: unknown option --bogus (lightsource --help lists the options)\n"),
            (["--mode", "9"], 2, "", "lightsource: --mode takes 0, 1, 2 or 3, not 9"
                                      " (lightsource --help lists the options)\n"),
            (["--fps"], 2, "", "lightsource: missing value after --fps (lightsource --help lists the options)\n"),
            # Options of another mode, and a display that is not there: refused
            # before anything is shown.
            (["--fit", "aspect"], 2, "", "lightsource: --fit is for modes 1 and 2, not mode 0"
                                         " (lightsource --help lists the options)\n"),
            (["--mode", "2", "--scale", "2"], 2, "", "lightsource: --scale is for modes 0 and 1, not mode 2"
                                                     " (lightsource --help lists the options)\n"),
            (["--display", "1"], 1, "", "lightsource: display 1: not there (this desktop has 1 display)\n")):
        with Demo(args, env, options=options) as demo:
            got = demo.process.wait(timeout=EXIT_LIMIT_S)
            got_out, got_err = demo.process.stdout.read(), demo.process.stderr.read()
            if got != code or not got_out.startswith(out) or (out == "") != (got_out == "") or got_err != err:
                raise Failure("%s: expected %d, %r..., %r; got %d, %r, %r"
                              % (options, code, out, err, got, got_out[:60], got_err))
            if x_tool(env, "xdotool", "search", "--name", TITLE, check=False).split():
                raise Failure("%s: a window appeared" % options)
        print("%s: code %d" % (" ".join(options), code))

    def logo_with_a_space(path):
        os.mkdir(os.path.join(os.path.dirname(path), "a logo"))
        shutil.copy(args.logo, os.path.join(os.path.dirname(path), "a logo", "my logo.bmp"))

    with Demo(args, env, with_logo=False, prepare=logo_with_a_space,
              options=["--mode", "1", "--fps", "60", "--logo", "a logo/my logo.bmp"]) as demo:
        window = find_window(env, demo.process)
        expect_client_size(env, window, (320, 239), "mode 1's window")
        wait_for_picture(env, window, 1)
        x_tool(env, "xdotool", "windowsize", "--sync", window, "640", "480")
        expect_client_size(env, window, (640, 480), "mode 1's window, resized")
        press_escape_until_exit(env, window, demo.process)
    print("--mode 1 --fps 60 --logo 'a logo/my logo.bmp': shown, resizable, Escape ends it")

    # --fit integer in mode 1: at 500 x 400 the frame once, centred on black;
    # at 640 x 480 (the whole screen) twice as large, no bar left.
    with Demo(args, env, options=["--mode", "1", "--fit", "integer"]) as demo:
        window = find_window(env, demo.process)
        x_tool(env, "xdotool", "windowmove", "--sync", window, "0", "0")
        # 500 x 400 holds the frame once: 320 x 240 at (90, 80), black around.
        x_tool(env, "xdotool", "windowsize", "--sync", window, "500", "400")
        expect_client_size(env, window, (500, 400), "mode 1, resized")
        def centred_on_black(shot):
            width, height, raw = shot
            if (width, height) != (500, 400):
                raise Failure("--fit integer: a shot of %dx%d, expected 500 x 400" % (width, height))
            lit_bars = sum(1 for y in range(0, height, 3) for x in range(0, width, 3)
                           if not (90 <= x < 410 and 80 <= y < 320)
                           and raw[(y * width + x) * 3:(y * width + x) * 3 + 3] != b"\0\0\0")
            lit = any(raw[(y * width + x) * 3:(y * width + x) * 3 + 3] != b"\0\0\0"
                      for y in range(80, 320, 5) for x in range(90, 410, 5))
            if not lit or lit_bars:
                raise Failure("--fit integer at 500 x 400: %s, %d lit pixels in the bars"
                              % ("a picture" if lit else "no picture", lit_bars))

        until_shown(env, window, centred_on_black)
        x_tool(env, "xdotool", "windowsize", "--sync", window, "640", "480")
        expect_client_size(env, window, (640, 480), "mode 1, resized")
        until_shown(env, window, lambda shot: check_blocks(shot, 2))
        press_escape_until_exit(env, window, demo.process)
    print("--mode 1 --fit integer: 500 x 400 centred on black, 640 x 480 of 2 x 2 blocks")


# A screen that holds --scale 3's window (966 x 745 with the layer's edges)
# but not --scale 4's.
SCALE_SCREEN = (1280, 800)


def case_scale(args, env):
    """--scale N: a client area of exactly N times the frame, each frame pixel
    an N x N block; a scale whose window does not fit the display is refused
    with the largest that does; auto takes the largest that sits comfortably
    (the frame at most three quarters of the display's height)."""
    logo = read_logo(args.logo)
    for options, client in ((["--scale", "1"], FRAME), (["--scale", "3"], (960, 720)),
                            (["--scale", "auto"], (640, 480)), (["--mode", "1", "--scale", "2"], (640, 480))):
        with Demo(args, env, options=options) as demo:
            window = find_window(env, demo.process)
            expect_client_size(env, window, client, " ".join(options))
            scale = client[0] // FRAME[0]
            x_tool(env, "xdotool", "windowmove", "--sync", window, "0", "0")

            def blocks(shot):
                if (shot[0], shot[1]) != client:
                    raise Failure("a shot of %dx%d" % shot[:2])
                check_blocks(shot, scale)
                check_stamp(shot, logo, scale)

            until_shown(env, window, blocks, take=lambda: wait_for_picture(env, window, scale))
            press_escape_until_exit(env, window, demo.process)
        print("%s: a client area of %d x %d, the frame in %d x %d blocks" % ((" ".join(options),) + client
                                                                               + (scale, scale)))
    refused = ("lightsource: --scale 4 does not fit the display (1280 x 800 usable): the largest that fits"
               " is --scale 3\n")
    with Demo(args, env, options=["--scale", "4"]) as demo:
        code = demo.process.wait(timeout=EXIT_LIMIT_S)
        err = demo.process.stderr.read()
        if code != 2 or err != refused:
            raise Failure("--scale 4: expected code 2 and %r, got code %d and %r" % (refused, code, err))
        if x_tool(env, "xdotool", "search", "--name", TITLE, check=False).split():
            raise Failure("--scale 4: a window appeared")
    print("--scale 4: code 2, %r" % refused)


def wait_geometry(env, window, expected, why):
    deadline = time.monotonic() + APPEAR_LIMIT_S
    while True:
        got = window_geometry(env, window)
        if got == expected:
            return
        if time.monotonic() > deadline:
            raise Failure("%s: window at %r, expected %r" % (why, got, expected))
        time.sleep(0.05)


def case_full_screen(args, env):
    """F11 and Alt+Enter: the fixed window over the whole screen, showing the
    frame at twice its size, and back to where and how large it was."""
    with Demo(args, env) as demo:
        window = find_window(env, demo.process)
        wait_for_picture(env, window, 1)
        start = window_geometry(env, window)
        for there, back in (("F11", "F11"), ("alt+Return", "F11"), ("F11", "alt+Return")):
            press(env, window, there)
            wait_geometry(env, window, (0, 0) + SCREEN, there)
            def twice(shot):
                check_blocks(shot, 2)
                check_stamp(shot, read_logo(args.logo), 2)

            until_shown(env, window, twice)
            press(env, window, back)
            wait_geometry(env, window, start, back)
            print("%s there, %s back: %r, then %r again" % (there, back, (0, 0) + SCREEN, start))
        press_escape_until_exit(env, window, demo.process)


def read_line(stream, limit_s, what):
    """One line from the program's piped output, within limit_s seconds."""
    ready, _, _ = select.select([stream], [], [], limit_s)
    if not ready:
        raise Failure("no line on standard output %.0f s after %s" % (limit_s, what))
    return stream.readline()


def check_screenshot(env, window, demo, render, separator="/"):
    """Presses F12 in the demo's window, reads the line naming the
    screenshot, and compares the file with render(first, second, out_path),
    the frames tool's render of the two readings in its name. Returns the
    name as printed."""
    press(env, window, "F12")
    line = read_line(demo.process.stdout, APPEAR_LIMIT_S, "F12")
    printed = line.rstrip("\r\n")
    folder, _, name = printed.rpartition(separator)
    match = re.fullmatch(r"lightsource-(\d+)-(\d+)\.png", name)
    if not line.endswith("\n") or match is None or not folder:
        raise Failure("F12 printed %r, not the screenshot's full name" % line)
    path = os.path.join(demo.folder, name)
    if separator == "/" and os.path.realpath(folder) != os.path.realpath(demo.folder):
        raise Failure("the screenshot %s is not in the working folder %s" % (printed, demo.folder))
    if not os.path.exists(path):
        raise Failure("F12 named %s, which is not in the working folder" % printed)
    with open(path, "rb") as shot:
        written = shot.read()
    leftovers = [n for n in os.listdir(demo.folder) if n not in ("bin", "lgo320.bmp", name)]
    if leftovers:
        raise Failure("the screenshot left %r in the working folder" % leftovers)
    again = os.path.join(demo.folder, "again.png")
    result = render(match.group(1), match.group(2), again)
    if result.returncode != 0:
        raise Failure("the frames tool failed: %s" % result.stderr.strip())
    with open(again, "rb") as rendered:
        if rendered.read() != written:
            raise Failure("%s differs from the frames tool's render of its readings" % printed)
    os.remove(again)
    print("F12 wrote %s, which the frames tool renders again byte for byte" % printed)
    return printed


def case_screenshot(args, env):
    """F12: the frame on screen as a PNG in the working folder, named on one
    line of standard output after its two clock readings; the frames tool
    renders the same file from them, byte for byte. The demo goes on."""
    if not args.frames:
        raise Failure("--frames is needed")

    def render(first, second, out):
        return subprocess.run([args.frames, "--logo", args.logo, "--ms", "%s,%s" % (first, second),
                               "--png", out], capture_output=True, text=True)

    with Demo(args, env) as demo:
        window = find_window(env, demo.process)
        first = wait_for_picture(env, window, 1)
        check_screenshot(env, window, demo, render)
        check_motion(env, window, first)
        press_escape_until_exit(env, window, demo.process)


def screenshots_in(folder):
    return sorted(n for n in os.listdir(folder) if re.fullmatch(r"lightsource-\d+-\d+\.png", n))


def wait_for_screenshots(demo, count):
    """Waits until count screenshots are in the demo's folder."""
    deadline = time.monotonic() + APPEAR_LIMIT_S
    while len(screenshots_in(demo.folder)) < count:
        if demo.process.poll() is not None:
            raise Failure("the program ended (code %d) while writing a screenshot: %r"
                          % (demo.process.returncode, demo.process.stderr.read()))
        if time.monotonic() > deadline:
            raise Failure("%d screenshot(s) never appeared" % count)
        time.sleep(0.02)


def full_pipe():
    """A pipe nobody reads, already full: a write to it waits for ever."""
    read_end, write_end = os.pipe()
    os.set_blocking(write_end, False)
    try:
        while True:
            os.write(write_end, b"x" * 65536)
    except BlockingIOError:
        pass
    os.set_blocking(write_end, True)
    return read_end, write_end


def case_screenshot_streams(args, env):
    """The names F12 prints, into whatever standard output the demo has: a
    reader that goes away (the names stop, the demo goes on), none at all (the
    null device, never a stranger's descriptor), and one that never reads
    (the writer waits for ever, and still Escape and SIGTERM end the demo)."""
    with Demo(args, env) as demo:
        window = find_window(env, demo.process)
        first = wait_for_picture(env, window, 1)
        press(env, window, "F12")
        read_line(demo.process.stdout, APPEAR_LIMIT_S, "F12")
        demo.process.stdout.close()
        for count in (2, 3):
            press(env, window, "F12")
            wait_for_screenshots(demo, count)
        check_motion(env, window, first)
        press_escape_until_exit(env, window, demo.process)
    print("a reader gone: three screenshots, the demo went on")

    with Demo(args, env, stdout=None, preexec_fn=lambda: os.close(1)) as demo:
        window = find_window(env, demo.process)
        first = wait_for_picture(env, window, 1)
        for count in (1, 2):
            press(env, window, "F12")
            wait_for_screenshots(demo, count)
        check_motion(env, window, first)
        press_escape_until_exit(env, window, demo.process)
    print("no standard output: two screenshots, the demo went on")

    for how in ("Escape", "SIGTERM"):
        read_end, write_end = full_pipe()
        try:
            with Demo(args, env, stdout=write_end) as demo:
                os.close(write_end)
                write_end = None
                window = find_window(env, demo.process)
                wait_for_picture(env, window, 1)
                press(env, window, "F12")
                # The file is in place; its name waits for a reader.
                wait_for_screenshots(demo, 1)
                time.sleep(0.2)
                if how == "Escape":
                    press(env, window, "Escape")
                else:
                    demo.process.send_signal(signal.SIGTERM)
                wait_exit(demo.process, 0, "%s while the name waits for a reader" % how)
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)


def case_bad_logos(args, env):
    """What is no regular file is refused at once: no wait on a FIFO with
    no writer, no endless read of a device, no folder read as a file."""
    makers = (
        ("FIFO", lambda path: os.mkfifo(path)),
        ("device", lambda path: os.symlink("/dev/zero", path)),
        ("folder", lambda path: os.mkdir(path)),
    )
    message = "lightsource: lgo320.bmp: not a regular file\n"
    for what, make in makers:
        with Demo(args, env, with_logo=False, prepare=make) as demo:
            start = time.monotonic()
            code = demo.process.wait(timeout=EXIT_LIMIT_S)
            took = time.monotonic() - start
            err = demo.process.stderr.read()
            if code != 1 or err != message:
                raise Failure("%s: expected code 1 and %r, got code %d and %r" % (what, message, code, err))
            if took > 1.0:
                raise Failure("%s: took %.1f s to be refused" % (what, took))
        print("%s as the logo: code 1, %r, %.0f ms" % (what, message, 1000 * took))


def catches(pid, number):
    """True once the process has a handler for signal number."""
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("SigCgt:"):
                    return bool(int(line.split()[1], 16) >> (number - 1) & 1)
    except OSError:
        pass
    return False


def case_signals(args, env):
    """Each stop signal ends the program in order with code 0 and no line:
    early, at the first moment it has its handlers (start-up is still
    going on), and late, while the effect runs."""
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
        for when in ("early", "late"):
            with Demo(args, env) as demo:
                if when == "early":
                    deadline = time.monotonic() + APPEAR_LIMIT_S
                    while not catches(demo.process.pid, number):
                        if demo.process.poll() is not None or time.monotonic() > deadline:
                            raise Failure("the program never caught %s" % number.name)
                        time.sleep(0.0005)
                else:
                    wait_for_picture(env, find_window(env, demo.process), 1)
                demo.process.send_signal(number)
                if wait_exit(demo.process, 0, "%s %s" % (number.name, when)):
                    raise Failure("a line on standard error after %s" % number.name)
                check_no_leftover(demo)
    # Started as nohup starts a program, SIGHUP ignored: it stays ignored.
    def ignore_hangup():
        signal.signal(signal.SIGHUP, signal.SIG_IGN)

    with Demo(args, env, preexec_fn=ignore_hangup) as demo:
        window = find_window(env, demo.process)
        wait_for_picture(env, window, 1)
        if catches(demo.process.pid, signal.SIGHUP):
            raise Failure("the program replaced the ignore of SIGHUP it was started with")
        demo.process.send_signal(signal.SIGHUP)
        time.sleep(0.5)
        if demo.process.poll() is not None:
            raise Failure("SIGHUP ended a program started to ignore it")
        press_escape_until_exit(env, window, demo.process)
    print("SIGHUP ignored from the start: passed by")


def case_lost_window(args, env):
    """Another program destroys the window: one line, code 1, not the
    display library's own lines."""
    with Demo(args, env) as demo:
        window = find_window(env, demo.process)
        wait_for_picture(env, window, 1)
        x_tool(env, "xdotool", "windowclose", window)
        expect_one_line_exit(demo.process, "lightsource: the window: destroyed by another program\n",
                             "the window destroyed")
        check_no_leftover(demo)


def case_lost_display(args, env):
    """The X server ends under the running program: one line, code 1."""
    server, display = start_xvfb()
    own_env = dict(env, DISPLAY=display)
    try:
        with Demo(args, own_env) as demo:
            window = find_window(own_env, demo.process)
            wait_for_picture(own_env, window, 1)
            server.terminate()
            server.wait()
            expect_one_line_exit(demo.process, "lightsource: the display: connection lost\n",
                                 "the display lost")
            check_no_leftover(demo)
    finally:
        if server.poll() is None:
            server.kill()
            server.wait()


# When the X server goes away during start-up: tries spread over the
# start-up's first moments (the server started, the connection opened, the
# displays listed, the window made, the first frames).
START_LOSS_TRIES = 24
START_LOSS_SPAN_S = 0.3


def start_xvfb_apart():
    """An Xvfb on a display number of its own, far above the lowest free ones
    the other tests' servers take: once it has gone, a program still trying
    to reach it finds no other server there."""
    for _ in range(20):
        read_end, write_end = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", ":%d" % random.randrange(600, 1000), "-displayfd", str(write_end), "-screen", "0",
             "%dx%dx24" % SCREEN, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        try:
            return server, read_display(server, read_end, Failure("Xvfb did not start"))
        except Failure:
            continue  # that number is taken
    raise Failure("no free display number for Xvfb")


def case_start_loss(args, env):
    """The X server ends at some moment of the demo's start-up: whenever it
    is, one line names what was lost and the code is 1; never a crash,
    never silence."""
    outcomes = {}
    for attempt in range(START_LOSS_TRIES):
        server, display = start_xvfb_apart()
        own_env = dict(env, DISPLAY=display)
        try:
            with Demo(args, own_env) as demo:
                time.sleep(START_LOSS_SPAN_S * attempt / START_LOSS_TRIES)
                # Killed as a crash ends it, or ended in order.
                if attempt % 2:
                    server.kill()
                else:
                    server.terminate()
                server.wait()
                try:
                    code = demo.process.wait(timeout=EXIT_LIMIT_S)
                except subprocess.TimeoutExpired:
                    describe_stuck(demo.process)
                    raise Failure("try %d: the program did not end after the display went" % attempt)
                err = demo.process.stderr.read()
                lost = (err == "lightsource: the display: connection lost\n" or
                        (err.startswith("lightsource: display %s: cannot be opened (" % display)
                         and err.endswith(")\n") and err.count("\n") == 1))
                if code != 1 or not lost:
                    raise Failure("try %d (%.0f ms): code %d and %r, not code 1 and one line naming the loss"
                                  % (attempt, 1000 * START_LOSS_SPAN_S * attempt / START_LOSS_TRIES, code, err))
                key = err.replace(display, ":N")
                outcomes[key] = outcomes.get(key, 0) + 1
        finally:
            if server.poll() is None:
                server.kill()
                server.wait()
    for line, count in sorted(outcomes.items()):
        print("%d of %d tries: code 1, %r" % (count, START_LOSS_TRIES, line))


def check_no_leftover(demo):
    """No process is left working in the program's folder."""
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.readlink("/proc/%s/cwd" % entry) == os.path.realpath(demo.folder):
                    raise Failure("process %s is still running in %s" % (entry, demo.folder))
            except OSError:
                pass


def expect_one_line_exit(program, message, what):
    try:
        code = program.wait(timeout=EXIT_LIMIT_S)
    except subprocess.TimeoutExpired:
        describe_stuck(program)
        raise Failure("the program did not end after %s" % what)
    err = program.stderr.read()
    print("%s: code %d, %r" % (what, code, err))
    if code != 1 or err != message:
        raise Failure("after %s expected code 1 and %r, got code %d and %r" % (what, message, code, err))


def case_stretch(args, env):
    with Demo(args, env) as demo:
        window = find_window(env, demo.process)
        expect_client_size(env, window, (320, 239),
                           "the outer 328 x 266 less the 4-pixel sizing edge and the caption")
        wait_for_picture(env, window, 1)
        # The user drags the window to the corner and makes it twice as large.
        x_tool(env, "xdotool", "windowmove", "--sync", window, "0", "0")
        x_tool(env, "xdotool", "windowsize", "--sync", window, "640", "480")
        # Until a whole frame at the new size is on screen: right after the
        # resize a shot can still hold the old picture or none.
        logo = read_logo(args.logo)

        def twice(shot):
            if (shot[0], shot[1]) != SCREEN:
                raise Failure("screenshot of %dx%d after the resize" % shot[:2])
            check_blocks(shot, 2)
            check_stamp(shot, logo, 2)

        until_shown(env, window, twice)
        press_escape_until_exit(env, window, demo.process)


def case_covering(args, env):
    with Demo(args, env) as demo:
        window = find_window(env, demo.process)
        geometry = window_geometry(env, window)
        if geometry != (0, 0) + SCREEN:
            raise Failure("window at %s, expected to cover the screen" % (geometry,))
        shot = wait_for_picture(env, window, 2)
        check_blocks(shot, 2)
        check_stamp(shot, read_logo(args.logo), 2)
        press_escape_until_exit(env, window, demo.process)


# The renderers' case draws into windows of up to 1920 x 1080.
RENDERERS_SCREEN = (1920, 1080)

# Full screen on a 1000 x 700 display: the frame twice enlarged (the
# largest whole number that fits 700 / 240), centred at (180, 110) on black.
FULL_SCREEN = (1000, 700)
FULL_SCALE = 2
FULL_ORIGIN = (180, 110)


def crop(shot, x0, y0, width, height):
    full_width, _, raw = shot
    rows = [raw[((y0 + y) * full_width + x0) * 3:((y0 + y) * full_width + x0 + width) * 3]
            for y in range(height)]
    return width, height, b"".join(rows)


def check_black_outside(shot, x0, y0, width, height):
    full_width, full_height, raw = shot
    for y in range(full_height):
        for x in range(full_width):
            if x0 <= x < x0 + width and y0 <= y < y0 + height:
                continue
            i = (y * full_width + x) * 3
            if raw[i:i + 3] != b"\0\0\0":
                raise Failure("pixel (%d, %d) outside the picture is not black" % (x, y))


def wait_for_full_screen(env, program):
    """The full-screen window and a screenshot of its first frames."""
    window = find_window(env, program)
    deadline = time.monotonic() + APPEAR_LIMIT_S
    while True:
        geometry = window_geometry(env, window)
        if geometry == (0, 0) + FULL_SCREEN:
            break
        if time.monotonic() > deadline:
            raise Failure("window at %s, expected to cover the display" % (geometry,))
        time.sleep(0.05)
    size = (FRAME[0] * FULL_SCALE, FRAME[1] * FULL_SCALE)
    while True:
        shot = screenshot(env, window)
        picture = crop(shot, FULL_ORIGIN[0], FULL_ORIGIN[1], size[0], size[1])
        if any(frame_pixel(picture, FULL_SCALE, x, 100) != (0, 0, 0) for x in range(0, 300, 7)):
            return window, shot, picture
        if time.monotonic() > deadline:
            raise Failure("the picture stayed black")
        time.sleep(0.05)


def case_fullscreen(args, env):
    with Demo(args, env) as demo:
        window, shot, picture = wait_for_full_screen(env, demo.process)
        check_black_outside(shot, FULL_ORIGIN[0], FULL_ORIGIN[1], picture[0], picture[1])
        check_blocks(picture, FULL_SCALE)
        check_stamp(picture, read_logo(args.logo), FULL_SCALE)
        press_escape_until_exit(env, window, demo.process)


def case_fullscreen_focus(args, env):
    # Another program's window takes the focus: the full-screen surfaces are
    # lost and cannot be restored while the window is not active, which ends
    # the run as Escape does.
    with Demo(args, env) as demo:
        window, _, _ = wait_for_full_screen(env, demo.process)
        x_tool(env, "xdotool", "windowfocus", "--sync", window)
        other_args = argparse.Namespace(**dict(vars(args), program=args.other))
        with Demo(other_args, env) as other:
            deadline = time.monotonic() + APPEAR_LIMIT_S
            other_window = None
            while other_window is None:
                found = [w for w in x_tool(env, "xdotool", "search", "--onlyvisible", "--pid",
                                           str(other.process.pid), check=False).split()]
                if found:
                    other_window = found[0]
                elif time.monotonic() > deadline:
                    raise Failure("the other program's window did not appear")
                else:
                    time.sleep(0.05)
            x_tool(env, "xdotool", "windowfocus", "--sync", other_window)
            wait_exit(demo.process, 0, "the focus going to another window")


DIALOG_FACE = (212, 208, 200)


def find_dialog(env, program):
    deadline = time.monotonic() + APPEAR_LIMIT_S
    while time.monotonic() < deadline:
        if program.poll() is not None:
            raise Failure("the program ended (code %d) before its dialog appeared: %s"
                          % (program.returncode, program.stderr.read().strip()))
        found = x_tool(env, "xdotool", "search", "--onlyvisible", "--name",
                       "^Direct Draw Display Auswahl$", check=False).split()
        # Shown once drawn: its face colour in the corner.
        if found and screenshot(env, found[0])[2][:3] == bytes(DIALOG_FACE):
            return found[0]
        time.sleep(0.05)
    raise Failure("no driver dialog appeared")


def expect_full_screen_on(env, program, display):
    window = find_window(env, program)
    deadline = time.monotonic() + APPEAR_LIMIT_S
    while True:
        geometry = window_geometry(env, window)
        if geometry == display:
            return window
        if time.monotonic() > deadline:
            raise Failure("window at %s, expected on the display at %s" % (geometry, display))
        time.sleep(0.05)


def case_dialog_keys(args, env):
    # Rows "DUMMY0", "DUMMY1", the first selected and the list focused.
    # Enter presses the default button from the list, the focused button
    # from a button.
    first_display = (0, 0) + SCREEN
    runs = (
        (("Down", "Return"), SECOND_DISPLAY),
        (("End", "Home", "Return"), first_display),
        (("End", "Tab", "Return"), SECOND_DISPLAY),
        (("Down", "Up", "Tab", "space"), first_display),
    )
    for keys, display in runs:
        with Demo(args, env) as demo:
            dialog = find_dialog(env, demo.process)
            if scroll_track_pixels(env, dialog) != 0:
                raise Failure("a scroll bar for two rows")
            x_tool(env, "xdotool", "windowfocus", "--sync", dialog)
            x_tool(env, "xdotool", "key", *keys)
            window = expect_full_screen_on(env, demo.process, display)
            print("%s: full screen at %s" % (" ".join(keys), display))
            press_escape_until_exit(env, window, demo.process)


def case_dialog_double_click(args, env):
    # A double click on the second row only selects it; Alt+O then takes it.
    with Demo(args, env) as demo:
        dialog = find_dialog(env, demo.process)
        x, y, width, height = window_geometry(env, dialog)
        # Dialog units from the client size (190 x 110 units): the list's
        # inside starts at (14, 22) units plus its 2-pixel edge; the second
        # row's middle lies one and a half rows (about 8 units each) lower.
        unit_x, unit_y = width / 190.0, height / 110.0
        click_x = x + int(30 * unit_x)
        click_y = y + int(22 * unit_y) + 2 + int(12 * unit_y)
        x_tool(env, "xdotool", "mousemove", "--sync", str(click_x), str(click_y))
        x_tool(env, "xdotool", "click", "--repeat", "2", "--delay", "80", "1")
        time.sleep(0.5)
        if demo.process.poll() is not None:
            raise Failure("the double click ended the dialog")
        if x_tool(env, "xdotool", "search", "--onlyvisible", "--name", "^%s$" % TITLE,
                  check=False).split():
            raise Failure("the double click closed the dialog")
        x_tool(env, "xdotool", "windowfocus", "--sync", dialog)
        x_tool(env, "xdotool", "key", "alt+o")
        window = expect_full_screen_on(env, demo.process, SECOND_DISPLAY)
        press_escape_until_exit(env, window, demo.process)


# The list's scroll bar track: a colour no text or frame of the dialog makes.
SCROLL_TRACK = (236, 233, 216)


def scroll_track_pixels(env, dialog):
    _, _, raw = screenshot(env, dialog)
    track = bytes(SCROLL_TRACK)
    return sum(1 for i in range(0, len(raw), 3) if raw[i:i + 3] == track)


def case_dialog_scroll(args, env):
    # Twelve rows, sorted as the platform's list box sorts: DUMMY0, DUMMY1,
    # DUMMY10, DUMMY11, DUMMY2 ... DUMMY9. They do not all fit, so the list
    # has a scroll bar; End selects the last row, DUMMY9, and Enter takes it.
    with Demo(args, env) as demo:
        dialog = find_dialog(env, demo.process)
        if scroll_track_pixels(env, dialog) == 0:
            raise Failure("twelve rows and no scroll bar")
        x_tool(env, "xdotool", "windowfocus", "--sync", dialog)
        x_tool(env, "xdotool", "key", "End", "Return")
        window = expect_full_screen_on(env, demo.process, (320, 480, 320, 240))
        press_escape_until_exit(env, window, demo.process)


def case_dialog_signals(args, env):
    """Each stop signal while the driver dialog is up ends the program as
    anywhere else: in order, with code 0, nothing said, no main window."""
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
        with Demo(args, env) as demo:
            find_dialog(env, demo.process)
            demo.process.send_signal(number)
            wait_exit(demo.process, 0, "%s during the dialog" % number.name)
            if x_tool(env, "xdotool", "search", "--name", "^%s$" % TITLE, check=False).split():
                raise Failure("a main window appeared after %s" % number.name)


def case_display_option(args, env):
    """--display N on two displays: the user's choice, so no driver dialog;
    mode 3 covers display N, F11 in mode 0 too; a display that is not there
    is refused before anything is shown."""
    first_display = (0, 0) + SCREEN
    with Demo(args, env, options=["--mode", "3", "--display", "1"]) as demo:
        window = expect_full_screen_on(env, demo.process, SECOND_DISPLAY)
        if dialog_shown(env):
            raise Failure("--display 1: the driver dialog was shown")
        press_escape_until_exit(env, window, demo.process)
    print("--mode 3 --display 1: no dialog, full screen on %r" % (SECOND_DISPLAY,))
    with Demo(args, env, options=["--display", "1"]) as demo:
        window = find_window(env, demo.process)
        if dialog_shown(env):
            raise Failure("--display 1: the driver dialog was shown")
        wait_for_picture(env, window, 1)
        start = window_geometry(env, window)
        if not (start[0] < first_display[2] and start[1] < first_display[3]):
            raise Failure("mode 0's window opened at %r, not on the first display" % (start,))
        for there, back in (("F11", "F11"), ("alt+Return", "alt+Return")):
            press(env, window, there)
            wait_geometry(env, window, SECOND_DISPLAY, there)
            press(env, window, back)
            wait_geometry(env, window, start, back)
        press_escape_until_exit(env, window, demo.process)
    print("--display 1 in mode 0: no dialog, F11 covers %r and comes back to %r" % (SECOND_DISPLAY, start))
    refused = "lightsource: display 2: not there (this desktop has 2 displays)\n"
    with Demo(args, env, options=["--mode", "3", "--display", "2"]) as demo:
        code = demo.process.wait(timeout=EXIT_LIMIT_S)
        err = demo.process.stderr.read()
        if code != 1 or err != refused:
            raise Failure("--display 2: expected code 1 and %r, got code %d and %r" % (refused, code, err))
        if dialog_shown(env) or x_tool(env, "xdotool", "search", "--name", TITLE, check=False).split():
            raise Failure("--display 2: a window appeared")
    print("--mode 3 --display 2: code 1, %r, no window" % refused)


def dialog_shown(env):
    return bool(x_tool(env, "xdotool", "search", "--name", "^Direct Draw Display Auswahl$",
                       check=False).split())


def case_dialog_cancel(args, env):
    # Escape, Abbruch (Tab twice to it, then Space, or a click), and the
    # close box: each ends the program with 0, silently, before any main
    # window.
    def escape(dialog):
        x_tool(env, "xdotool", "windowfocus", "--sync", dialog)
        x_tool(env, "xdotool", "key", "Escape")

    def abbruch(dialog):
        x_tool(env, "xdotool", "windowfocus", "--sync", dialog)
        x_tool(env, "xdotool", "key", "Tab", "Tab", "space")

    def close_box(dialog):
        subprocess.run([args.closer, dialog], env=env, check=True)

    def click_abbruch(dialog):
        # The button's middle: (160, 93) of the dialog's 190 x 110 units. A
        # click that comes before the window follows the pointer is lost,
        # as anywhere; the user clicks again.
        x, y, width, height = window_geometry(env, dialog)
        x_tool(env, "xdotool", "mousemove", "--sync", str(x + int(160 * width / 190.0)),
               str(y + int(93 * height / 110.0)))
        for _ in range(5):
            x_tool(env, "xdotool", "click", "1")
            try:
                demo.process.wait(timeout=0.5)
                return
            except subprocess.TimeoutExpired:
                pass

    for name, action in (("Escape", escape), ("Abbruch", abbruch), ("the close box", close_box),
                         ("a click on Abbruch", click_abbruch)):
        with Demo(args, env) as demo:
            dialog = find_dialog(env, demo.process)
            action(dialog)
            wait_exit(demo.process, 0, name)
            if x_tool(env, "xdotool", "search", "--name", "^%s$" % TITLE, check=False).split():
                raise Failure("a main window appeared after %s" % name)


def case_renderers(args, env):
    """The picture path on SDL's accelerated renderers (the test program's
    SdlPictureAccelerated cases): through this X server's GLX, and through
    EGL on SDL's offscreen driver, as on Wayland. Both must be there."""
    if not args.tests:
        raise Failure("--tests names no test program")
    for driver in ("x11", "offscreen"):
        result = subprocess.run([args.tests, "--gtest_filter=SdlPictureAccelerated.*"],
                                env=dict(env, SDL_VIDEODRIVER=driver), capture_output=True,
                                text=True, timeout=240)
        output = result.stdout + result.stderr
        if result.returncode != 0 or "[  PASSED  ] 1 test" not in output:
            raise Failure("on %s:\n%s" % (driver, output[-4000:]))
        if "video driver: %s" % driver not in output:
            raise Failure("not run on %s:\n%s" % (driver, output[-2000:]))


CASES = {
    "window": case_window,
    "close": case_close,
    "start-failures": case_start_failures,
    "bad-logos": case_bad_logos,
    "signals": case_signals,
    "lost-window": case_lost_window,
    "logo-beside": case_logo_beside,
    "options": case_options,
    "scale": case_scale,
    "full-screen": case_full_screen,
    "screenshot": case_screenshot,
    "screenshot-streams": case_screenshot_streams,
    "lost-display": case_lost_display,
    "stretch": case_stretch,
    "covering": case_covering,
    "fullscreen": case_fullscreen,
    "fullscreen-focus": case_fullscreen_focus,
    "dialog-keys": case_dialog_keys,
    "dialog-double-click": case_dialog_double_click,
    "dialog-cancel": case_dialog_cancel,
    "dialog-signals": case_dialog_signals,
    "display-option": case_display_option,
    "start-loss": case_start_loss,
    "dialog-scroll": case_dialog_scroll,
    "renderers": case_renderers,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--case", choices=sorted(CASES), required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--logo", required=True)
    parser.add_argument("--closer", required=True)
    parser.add_argument("--other", help="a second program, for the focus to go to")
    parser.add_argument("--save-screenshot")
    parser.add_argument("--frames", help="the frames tool, to render a screenshot's frame again")
    parser.add_argument("--tests", help="a test program to run on the X server")
    parser.add_argument("--sanitized", action="store_true",
                        help="a sanitizer build: no bounds on resident size and threads")
    args = parser.parse_args()
    for name in ("program", "logo", "closer", "other", "save_screenshot", "frames", "tests"):
        if getattr(args, name):
            setattr(args, name, os.path.abspath(getattr(args, name)))
    server_folder = tempfile.mkdtemp(prefix="lightsource-x-")
    try:
        need_tools()
        if args.case == "dialog-scroll":
            server, display = start_displays(server_folder, TWELVE_DISPLAYS)
        elif args.case.startswith("dialog") or args.case == "display-option":
            server, display = start_displays(server_folder, TWO_DISPLAYS)
        else:
            screen = (FULL_SCREEN if args.case.startswith("fullscreen") else
                      SCALE_SCREEN if args.case == "scale" else
                      RENDERERS_SCREEN if args.case == "renderers" else SCREEN)
            server, display = start_xvfb(screen)
    except Skipped as skipped:
        print("skipped: %s" % skipped)
        shutil.rmtree(server_folder, ignore_errors=True)
        return SKIPPED
    except Failure as failure:
        print("FAILED: %s" % failure)
        shutil.rmtree(server_folder, ignore_errors=True)
        return 1
    env = dict(os.environ, DISPLAY=display)
    env.pop("WAYLAND_DISPLAY", None)
    # In a sanitizer build the desktop libraries the program loads (D-Bus,
    # the GL driver) keep memory to the end that the leak checker cannot tell
    # from leaks; our own code is leak-checked by the scripted host tests.
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    try:
        CASES[args.case](args, env)
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(server_folder, ignore_errors=True)
    print("passed: %s" % args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
