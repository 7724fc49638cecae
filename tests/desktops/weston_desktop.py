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
        host = sessions.start_xvfb(session, OUTPUT)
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
        # The pointer rests in the output's top-left corner, on the panel:
        # away from every picture the tests look at.
        self.host.tool("xdotool", "mousemove", "--window", self.output_window, "0", "0")
        # weston takes keys while its output window has the X focus; given
        # it just before a key, the key can come before weston has taken it.
        self.host.tool("xdotool", "windowfocus", "--sync", self.output_window)

    def stop(self):
        pass

    def log_tail(self, session):
        return session.log_tail("weston.log")

    def client_rect(self, kind, window):
        return None  # an XWayland window too is found by its picture on the output

    def outer_rect(self, kind, window):
        return None

    def screenshot(self):
        shot = self.host.screenshot()
        if shot[:2] != OUTPUT:
            raise Failure("weston's screen is %dx%d" % shot[:2])
        return shot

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
        # client area; the pointer goes back to its corner afterwards.
        x, y = client[0] + client[2] - 16, client[1] - 14
        self.host.tool("xdotool", "mousemove", "--window", self.output_window, str(x), str(y), "sleep", "0.2",
                       "click", "1", "sleep", "0.2", "mousemove", "--window", self.output_window, "0", "0")
