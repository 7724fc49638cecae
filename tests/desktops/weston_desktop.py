"""weston with its X11 backend, its output a window on a private Xvfb (its
headless backend has no seat, which the display library needs), rendering
with pixman, with XWayland. weston tells no window's place, so the demo's
picture is found on the output by its content; screenshots are the Xvfb
screen under weston's output window, keys go through XTEST to that window,
which hands them to the focused client."""
import os
import re
import shutil

import session as sessions
from compositor import UntoldPlaces
from session import Failure, Skipped
from x11_tools import X11

OUTPUT = (1280, 720)
# Where the pointer rests: the output's last pixel, outside every window
# the cases look into.
PARKED = (OUTPUT[0] - 1, OUTPUT[1] - 1)
# The panel's clock changes the picture of the top bar; nothing looks there.
CONFIG = """\
[core]
idle-time=0
[shell]
locking=false
"""


class WestonDesktop(UntoldPlaces):
    name = "weston"
    output = OUTPUT

    def need(self, private):
        for tool, package in (("weston", "weston"), ("Xvfb", "xvfb"), ("Xwayland", "xwayland"),
                              ("xdotool", "xdotool"), ("import", "imagemagick")):
            if shutil.which(tool) is None:
                raise Skipped("%s is not installed (Debian: %s)" % (tool, package))
        if not private:
            raise Skipped("weston's XWayland needs namespaces of its own: run the test as root")

    def start(self, session, args):
        self.session = session
        # A few rows below the output window, for the pointer to come from:
        # weston follows the pointer only once it has entered its window.
        host = sessions.start_xvfb(session, (OUTPUT[0], OUTPUT[1] + 4))
        self.host = X11(session, host, args.closer)
        config = os.path.join(session.tmp, "weston.ini")
        with open(config, "w") as out:
            out.write(CONFIG)
        log = os.path.join(session.tmp, "weston.log")
        self.weston = session.spawn(
            ["weston", "--backend=x11-backend.so", "--use-pixman", "--xwayland", "--width=%d" % OUTPUT[0],
             "--height=%d" % OUTPUT[1], "--socket=wayland-1", "--config=" + config, "--log=" + log],
            session.env(DISPLAY=host), log="weston.out")

        def ready():
            if self.weston.poll() is not None:
                raise Failure("weston ended (code %d): %s" % (self.weston.returncode, self.log_tail(session)))
            text = open(log, errors="replace").read() if os.path.exists(log) else ""
            listening = re.search(r"xserver listening on display (:\d+)", text)
            # weston's window is the Xvfb root's one child.
            tree = self.host.tool("xwininfo", "-root", "-children", check=False)
            output = re.search(r"^\s+(0x[0-9a-f]+) \"Weston Compositor", tree, re.M)
            return listening and output and (listening.group(1), output.group(1))
        xwayland, self.output_window = sessions.wait_for("weston's output and XWayland", ready)
        self.xwayland = X11(session, xwayland, args.closer)
        self.env = session.env(WAYLAND_DISPLAY="wayland-1", DISPLAY=xwayland)
        self.park_pointer()
        # weston takes keys while its output window has the X focus; given
        # it just before a key, the key can come before weston has taken it.
        self.host.tool("xdotool", "windowfocus", "--sync", self.output_window)

    def park_pointer(self):
        self.host.tool("xdotool", "mousemove", str(PARKED[0]), str(OUTPUT[1] + 2), "sleep", "0.1",
                       "mousemove", str(PARKED[0]), str(PARKED[1]))

    def pointer_box(self):
        """Where weston may still draw its arrow: the corner the pointer
        rests in (a cursor image is at most 32 x 32)."""
        return (OUTPUT[0] - 32, OUTPUT[1] - 32, 32, 32)

    def stop(self):
        pass

    def log_tail(self, session):
        return session.log_tail("weston.log")

    def places_itself(self, kind):
        # weston 10's X window manager moves an X window 32 px up and left
        # each time it leaves full screen and carries out no move a client
        # asks for (a plain SDL program shows the same), so no X client can
        # put its window back or in the middle of the output there.
        return kind == "xwayland"

    def client_rect(self, kind, window):
        return None  # an XWayland window too is found by its picture on the output

    def outer_rect(self, kind, window):
        return None

    def screenshot(self):
        # weston gives the pointer to the surface under it only when it
        # moves, and draws its own arrow until then, over a full-screen
        # window too, whose own pointer is hidden: a move there and back.
        self.host.tool("xdotool", "mousemove_relative", "--", "-1", "0", "mousemove_relative", "1", "0",
                       "sleep", "0.05")
        width, _, raw = self.host.screenshot()
        return OUTPUT + (raw[:OUTPUT[0] * OUTPUT[1] * 3],)  # the output window, at the top

    def press(self, kind, window, chord):
        self.host.press(chord)

    def close(self, kind, window, client):
        if kind == "xwayland":
            self.xwayland.close(window)
            return
        if client is None:
            raise Failure("the window's close box cannot be found: no picture of the frame")
        # The close box of the window's own title bar (the decoration
        # library draws it), 16 pixels in from the right and 14 above the
        # client area.
        x, y = client[0] + client[2] - 16, client[1] - 14
        # Two moves, as a hand makes them: the first onto the title bar,
        # the second over the box, which lights it; a box clicked before it
        # is lit does nothing.
        self.host.tool("xdotool", "mousemove", "--window", self.output_window, str(x - 200), str(y), "sleep", "0.3",
                       "mousemove", "--window", self.output_window, str(x), str(y), "sleep", "0.3",
                       "click", "1", "sleep", "0.2")
        self.park_pointer()
