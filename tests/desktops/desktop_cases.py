#!/usr/bin/env python3
"""The same cases on every desktop of the matrix, each a real window
manager or compositor run headless, with the demo on it as a user starts it.

  desktop_cases.py --desktop NAME --program build/lightsource
                   --frames build/lightsource-frames --logo assets/lgo320.bmp
                   --closer lightsource-x-close --keys lightsource-type-keys
                   [--kinds wayland,xwayland] [--cases default,mode1,mode2]
                   [--demo-env NAME=VALUE ...] [--keep-screenshots DIR]

On each desktop, and for a compositor once as a native Wayland client and
once through XWayland:

- the default start: the fixed window, its client area the frame 1:1,
  compared exactly with the frames tool's render of a time the demo can
  have shown; F11 and Alt+Enter cover the whole output with the largest
  whole multiple of the frame centred on black, and come back to the outer
  rectangle the window had, ten times over; Escape ends it with 0;
- --mode 1 --fit aspect: the frame at 4:3 with black bars in the window
  and on the whole output after F11; the close request ends it with 0;
- --mode 2: the frame stretched over the whole output; F11 makes it a
  captioned window of twice the frame in the middle, F11 again covers the
  output; Escape ends it.
"""
import argparse
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session as sessions  # noqa: E402
from picture import (FRAME, STAMP_ROWS, Frames, Mismatch, check_black_around, check_blocks,  # noqa: E402
                     find_picture, logo_rows, read_frame)
from session import Failure, Skipped  # noqa: E402

FIXED_CLIENT = (314, 233)
# Bounds against a hang, not measures of speed.
SHOWN_LIMIT_S = 20.0
EXIT_LIMIT_S = 5.0
# A screenshot can show a frame this much older than the moment it was
# asked for (the compositor's and the display's repaints, on a busy machine).
SHOWN_LAG_MS = 1000
# How long a window manager is held still after a key, where the desktop
# lets it be.
STALL_S = 0.5
PACED = ["--fps", "20"]  # for the cases that need no unpaced run


def fit_rect(fit, width, height):
    """Where the frame goes in a client area of width x height."""
    if fit == "integer":
        n = min(width // FRAME[0], height // FRAME[1])
        if n >= 1:
            return ((width - n * FRAME[0]) // 2, (height - n * FRAME[1]) // 2, n * FRAME[0], n * FRAME[1])
        fit = "aspect"
    if fit == "aspect":
        if width * FRAME[1] > height * FRAME[0]:
            w = height * FRAME[0] // FRAME[1]
            return ((width - w) // 2, 0, w, height)
        h = width * FRAME[1] // FRAME[0]
        return (0, (height - h) // 2, width, h)
    return (0, 0, width, height)


def black_around_but(shot, rect, box):
    """True if every pixel outside rect is black but for those in box."""
    width, height, raw = shot
    masked = bytearray(raw)
    x0, y0, w, h = box
    for y in range(max(0, y0), min(height, y0 + h)):
        start = (y * width + max(0, x0)) * 3
        end = (y * width + min(width, x0 + w)) * 3
        masked[start:end] = bytes(end - start)
    try:
        check_black_around((width, height, bytes(masked)), rect)
        return True
    except Mismatch:
        return False


def crop(shot, rect):
    width, _, raw = shot
    x0, y0, w, h = rect
    rows = [raw[((y0 + y) * width + x0) * 3:((y0 + y) * width + x0 + w) * 3] for y in range(h)]
    return w, h, b"".join(rows)


class Run:
    """One start of the demo on the desktop, in a working folder of its own
    that holds the logo."""

    def __init__(self, case, options, client=FIXED_CLIENT, scale=1):
        """client: the client area's size the window starts with; scale:
        the whole scale its picture starts at (where the desktop does not
        tell the client area, the picture is looked for at that scale)."""
        self.case, self.desktop, self.kind = case, case.desktop, case.kind
        self.client_size, self.scale = client, scale
        session = case.session
        self.folder = session.folder("demo-%d" % case.next_run(self), mode=0o777)
        shutil.copy(case.args.logo, os.path.join(self.folder, "lgo320.bmp"))
        program = os.path.join(self.folder, "lightsource")
        shutil.copy(case.args.program, program)
        os.chmod(program, 0o755)
        self.options = options
        self.label = " ".join(["lightsource"] + options)
        self.started = time.monotonic()
        env = dict(self.desktop.demo_env(self.kind), **dict(v.split("=", 1) for v in case.args.demo_env))
        with open(os.path.join(self.folder, "out"), "wb") as out, open(os.path.join(self.folder, "err"), "wb") as err:
            self.process = session.spawn([program] + options, env, cwd=self.folder, stdout=out, stderr=err)
        self.window = None
        self.lit_at = None

    def stderr(self):
        with open(os.path.join(self.folder, "err"), errors="replace") as err:
            return err.read()

    def wait_window(self):
        def shown():
            if self.process.poll() is not None:
                raise Failure("%s ended (code %d) before its window appeared: %r"
                              % (self.label, self.process.returncode, self.stderr()))
            return self.desktop.find_window(self.kind, self.process)
        self.window = sessions.wait_for("%s: its window" % self.label, shown, SHOWN_LIMIT_S)
        return self.window

    def elapsed_bounds(self, asked, got, lag_ms):
        """The elapsed times a screenshot taken between asked and got can
        show: the worker's clock started after the program did, and before
        the first lit picture was seen; the picture is at most lag_ms old."""
        first = int(1000 * (asked - (self.lit_at or got))) - lag_ms
        last = int(1000 * (got - self.started)) + 1
        return first, last

    def expect(self, what, check):
        """Screenshots until check(shot) passes (the picture may still be on
        its way); the shot. check raises Mismatch or returns rows of the
        frame to match with the frames tool's render."""
        deadline = time.monotonic() + SHOWN_LIMIT_S
        tries = 0
        while True:
            if self.process.poll() is not None:
                raise Failure("%s: %s ended with code %d: %r"
                              % (what, self.label, self.process.returncode, self.stderr()))
            # Still the window it was (a native one, say, not an XWayland one).
            self.desktop.find_window(self.kind, self.process)
            asked = time.monotonic()
            shot = self.desktop.screenshot()
            got = time.monotonic()
            try:
                rows = check(shot)
                if rows is None:
                    return shot
                if self.lit_at is None:
                    self.lit_at = got
                # Each try allows an older picture (a busy machine can hold
                # one back for longer), up to four times the usual lag.
                first, last = self.elapsed_bounds(asked, got, SHOWN_LAG_MS << min(tries, 2))
                tries += 1
                ms = self.case.frames.find(rows, first, last)
                if ms is not None:
                    print("  %s: the frame of %d ms (looked for %d to %d)" % (what, ms, max(first, 0), last))
                    return shot
                # A picture of the right layout that is no frame: one the
                # compositor still shows from before a change of size, or
                # one whose two clock readings straddle a millisecond (no
                # single --ms time renders it). Another shot. Looking for
                # a frame that is not there renders every candidate, which
                # on a busy machine can outlast the limit: only a shot
                # asked for after the limit ends the wait.
                if asked > deadline:
                    self.case.keep(shot, what)
                    raise Failure("%s: the picture is no frame of %d to %d ms" % (what, max(first, 0), last))
            except Mismatch as mismatch:
                if time.monotonic() > deadline:
                    self.case.keep(shot, what)
                    raise Failure("%s: %s" % (what, mismatch))
            time.sleep(0.1)

    def wait_rect(self, what, want):
        """Until the window's rectangle is want. Where the desktop places
        windows its own way whatever the client asks (desktop.places_itself),
        only the size must come back, and the place is reported."""
        own_way = self.desktop.places_itself(self.kind)

        def same():
            got = self.rect()
            return got is not None and (got[2:] == want[2:] if own_way else got == want) and got
        try:
            got = sessions.wait_for(what, same, SHOWN_LIMIT_S)
        except Failure:
            raise Failure("%s: the window's rectangle is %s, not %s" % (what, self.rect(), want))
        if own_way and got[:2] != want[:2]:
            print("  %s: known limitation of %s: back at (%d, %d), not (%d, %d); its size is right"
                  % ((what, self.desktop.name) + got[:2] + want[:2]))

    def rect(self):
        """The outer rectangle where the desktop tells it, else the client
        area's."""
        return self.desktop.outer_rect(self.kind, self.window) or self.client()

    def client(self, shot=None):
        """The client area where the desktop tells it, else where the
        window's first picture is found on the output; None if not there."""
        rect = self.desktop.client_rect(self.kind, self.window)
        if rect is None:
            corner = find_picture(shot or self.desktop.screenshot(), self.case.logo, self.scale)
            rect = corner and corner + self.client_size
        return rect

    def press(self, chord):
        self.desktop.press(self.kind, self.window, chord)

    def wait_exit(self, how):
        try:
            code = self.process.wait(timeout=EXIT_LIMIT_S)
        except subprocess.TimeoutExpired:
            raise Failure("%s did not end within %.0f s of %s" % (self.label, EXIT_LIMIT_S, how))
        err = self.stderr()
        if code != 0 or "lightsource:" in err:
            raise Failure("%s: code %d after %s, expected 0; its standard error: %r" % (self.label, code, how, err))
        print("  %s: ended with 0" % how)


class Case:
    def __init__(self, args, session, desktop, kind):
        self.args, self.session, self.desktop, self.kind = args, session, desktop, kind
        self.frames = Frames(args.frames, args.logo)
        self.logo = logo_rows(args.logo)
        self.runs = 0
        self.current = None

    def next_run(self, run):
        self.end_run()
        self.current = run
        self.runs += 1
        return self.runs

    def keep(self, shot, what):
        if not self.args.keep_screenshots:
            return
        os.makedirs(self.args.keep_screenshots, exist_ok=True)
        name = "%s-%s-%s.ppm" % (self.desktop.name, self.kind, "".join(c if c.isalnum() else "-" for c in what))
        path = os.path.join(self.args.keep_screenshots, name)
        with open(path, "wb") as out:
            out.write(b"P6 %d %d 255\n" % shot[:2] + shot[2])
        print("  kept %s" % path)

    def full_output(self, fit, match=True):
        """The whole output: the frame where fit puts it, on black; without
        match only the layout is looked at, not which frame it is. Once the
        picture is there at its new size, nothing from before may be left
        beside it: a stale pixel then fails at once."""
        output = self.desktop.output
        rect = fit_rect(fit, output[0], output[1])

        def check(shot):
            if shot[:2] != output:
                raise Mismatch("a screenshot of %dx%d, not the %dx%d output" % (shot[:2] + output))
            check_blocks(shot, rect)
            rows = read_frame(shot, rect)
            if not any(rows[row].strip(b"\0") for row in STAMP_ROWS):
                raise Mismatch("the full-screen picture is still black")  # not drawn yet
            try:
                check_black_around(shot, rect)
            except Mismatch as stale:
                # A compositor's own pointer, drawn until the window's hidden
                # one takes over, is no stale picture: another look.
                box = self.desktop.pointer_box()
                if box is not None and black_around_but(shot, rect, box):
                    raise Mismatch("the compositor's pointer is still drawn")
                self.keep(shot, "stale")
                raise Failure("the picture covers the output, but beside it %s" % stale)
            return rows if match else None
        return check

    def one_to_one(self, run):
        """The fixed window's client area: the frame 1:1 from its corner."""
        def check(shot):
            client = run.client(shot)
            if client is None:
                raise Mismatch("no 1:1 picture of the frame on the output")
            if client[2:] != FIXED_CLIENT:
                raise Mismatch("a client area of %dx%d, not %dx%d" % (client[2:] + FIXED_CLIENT))
            return read_frame(shot, client[:2] + FRAME, FIXED_CLIENT)
        return check

    def fitted_window(self, run, fit):
        """A resizable window's client area: the frame as fit places it, on
        black."""
        def check(shot):
            client = run.client(shot)
            if client is None:
                raise Mismatch("no picture of the frame at %d:1 on the output" % run.scale)
            # Just after a switch out of full screen the covering picture
            # is still there, and fills the client area as stretched: no
            # window yet.
            if client[2:] == self.desktop.output:
                raise Mismatch("the client area still covers the output (%s)" % (client,))
            inside = crop(shot, client)
            rect = fit_rect(fit, client[2], client[3])
            try:
                check_black_around(inside, rect)
                check_blocks(inside, rect)
            except Mismatch as mismatch:
                # Where the display server has the client area tells a
                # picture shown elsewhere from one drawn wrong.
                raise Mismatch("%s (the client area at %s)" % (mismatch, client))
            return read_frame(inside, rect)
        return check

    def default_start(self):
        run = Run(self, [])
        run.wait_window()
        run.expect("the default start", self.one_to_one(run))
        start = run.rect()
        print("  the window: %s" % (start,))
        for there, back in (("F11", "F11"), ("alt+Return", "alt+Return"), ("F11", "alt+Return")):
            run.press(there)
            run.expect("%s: the whole output" % there, self.full_output("integer"))
            run.press(back)
            run.wait_rect("%s back" % back, start)
            run.expect("%s back: 1:1 again" % back, self.one_to_one(run))
        # Seven more round trips: the rectangle the window comes back to
        # must not move by a pixel.
        for trip in range(4, 11):
            run.press("F11")
            run.expect("round trip %d: the whole output" % trip, self.full_output("integer", match=False))
            run.press("F11")
            run.wait_rect("round trip %d back" % trip, start)
        end = run.client()
        output = self.desktop.output
        if self.desktop.places_itself(self.kind) and not (
                end and 0 <= end[0] and 0 <= end[1] and end[0] + end[2] <= output[0] and end[1] + end[3] <= output[1]):
            print("  known limitation of %s: after ten round trips the window is at %s, not wholly on the output:"
                  " its picture is not looked at" % (self.desktop.name, end))
        else:
            print("  ten round trips: the window back at %s each time" % (run.rect(),))
            run.expect("after ten round trips: 1:1", self.one_to_one(run))
        run.press("Escape")
        run.wait_exit("Escape")

    def resizable(self):
        # Twice the frame to start with, so that the picture can be found
        # where the desktop does not tell the window's place; then, where
        # the user can resize it, 16:9, which has bars at 4:3.
        run = Run(self, ["--mode", "1", "--scale", "2", "--fit", "aspect"] + PACED, (640, 480), 2)
        run.wait_window()
        check = self.fitted_window(run, "aspect")
        run.expect("--mode 1 --fit aspect in the window", check)
        if self.desktop.resize(self.kind, run.window, (640, 360)):
            run.expect("resized to 640 x 360", check)
        start = run.rect()
        run.press("F11")
        run.expect("--mode 1 --fit aspect, F11: the whole output", self.full_output("aspect"))
        run.press("F11")
        run.wait_rect("F11 back", start)
        run.expect("F11 back: in the window again", check)
        self.desktop.close(self.kind, run.window, run.client())
        run.wait_exit("the close request")

    def covering(self):
        # F11 makes the covering window a captioned one of twice the frame,
        # in the middle of the output, and F11 again covers the output.
        # Where the window manager can be held still, a second start meets
        # it once more: a manager that has already framed, placed and let
        # go windows of this program is where a lost move shows most often.
        if self.covering_start("--mode 2"):
            self.covering_start("--mode 2, second start")

    def covering_start(self, label):
        """One start of mode 2 and its two switches; True where the window
        manager was held still during the first."""
        run = Run(self, ["--mode", "2"] + PACED, (640, 480), 2)
        run.wait_window()
        run.expect("%s: the whole output, stretched" % label, self.full_output("stretch"))
        run.press("F11")
        # As on a busy machine, the window manager answers this switch late:
        # the demo's requests wait for it, and meet it all at once.
        stalled = self.desktop.stall(STALL_S)
        run.expect("%s, F11: a window of twice the frame" % label, self.fitted_window(run, "stretch"))
        client, outer = run.client(), self.desktop.outer_rect(self.kind, run.window)
        output = self.desktop.output
        if outer is not None and outer[1] >= client[1]:
            raise Failure("%s, F11: a window without a title bar (outer %s, client %s)" % (label, outer, client))
        if self.desktop.tiled(self.kind, run.window):
            print("  F11: a tiled window at %s (a tiling desktop sizes and places it)" % (client,))
        elif client[2:] != (640, 480):
            raise Failure("%s, F11: a client area of %dx%d, not 640x480" % ((label,) + client[2:]))
        # A Wayland client cannot place its window: the compositor does.
        elif self.kind != "wayland" and (abs(2 * client[0] + client[2] - output[0]) > 2
                                         or abs(2 * client[1] + client[3] - output[1]) > 80):
            if not self.desktop.places_itself(self.kind):
                raise Failure("%s, F11: the window at %s is not in the middle of the output" % (label, client))
            print("  F11: known limitation of %s: the window at %s, not in the middle of the output; its size "
                  "is right" % (self.desktop.name, client))
        else:
            print("  F11: the window at %s, outer %s" % (client, outer))
        run.press("F11")
        run.expect("%s, F11 again: the whole output" % label, self.full_output("stretch"))
        run.press("Escape")
        run.wait_exit("Escape")
        return stalled

    def run(self, names):
        """Each case in turn, each a start of its own; the failures, one
        line each, once all have run."""
        failures = []
        for name in names:
            print("%s, %s: %s" % (self.desktop.name, self.kind, name))
            try:
                getattr(self, CASES[name])()
            except (Failure, Mismatch) as failure:
                print("  FAILED: %s" % failure)
                failures.append("%s, %s: %s" % (self.kind, name, failure))
            finally:
                self.end_run()
        return failures

    def end_run(self):
        run, self.current = self.current, None
        if run is not None and run.process.poll() is None:
            run.process.kill()
            run.process.wait()


CASES = {"default": "default_start", "mode1": "resizable", "mode2": "covering"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--desktop", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--frames", required=True)
    parser.add_argument("--logo", required=True)
    parser.add_argument("--closer", required=True)
    parser.add_argument("--keys", required=True)
    parser.add_argument("--kinds", help="which of the desktop's kinds of client, comma-separated")
    parser.add_argument("--cases", default=",".join(CASES), help="which cases, comma-separated: " + ", ".join(CASES))
    parser.add_argument("--demo-env", action="append", default=[], metavar="NAME=VALUE",
                        help="an environment variable for the demo, to try something out")
    parser.add_argument("--keep-screenshots", help="a folder for the screenshots of failed checks")
    args = parser.parse_args()
    for name in ("program", "frames", "logo", "closer", "keys", "keep_screenshots"):
        if getattr(args, name):
            setattr(args, name, os.path.abspath(getattr(args, name)))
    import desktops
    make = desktops.DESKTOPS.get(args.desktop)
    if make is None:
        print("FAILED: no desktop %r (one of %s)" % (args.desktop, ", ".join(sorted(desktops.DESKTOPS))))
        return 2
    sessions.enter_private_namespace(sys.argv)
    session = None
    desktop = make()
    try:
        desktop.need(os.geteuid() == 0 and bool(os.environ.get(sessions.INSIDE)))
        session = sessions.Session()
        started = time.monotonic()
        desktop.start(session, args)
        print("%s: started in %.1f s" % (desktop.name, time.monotonic() - started))
        kinds = args.kinds.split(",") if args.kinds else desktop.kinds
        failures = []
        for kind in kinds:
            failures += Case(args, session, desktop, kind).run(args.cases.split(","))
        if failures:
            raise Failure("%d of %d cases:\n  %s" % (len(failures), len(kinds) * len(args.cases.split(",")),
                                                      "\n  ".join(failures)))
    except Skipped as skipped:
        print("skipped: %s" % skipped)
        return sessions.SKIPPED
    except (Failure, Mismatch) as failure:
        print("FAILED on %s: %s" % (desktop.name, failure))
        if session is not None:
            print("the desktop's log, its last lines:\n" + desktop.log_tail(session))
        return 1
    finally:
        if session is not None:
            desktop.stop()
            session.close()
    print("passed: %s" % desktop.name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
