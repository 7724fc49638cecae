"""Xvfb with a window manager: the demo as an X11 client under the window
manager's frames, focus and full-screen handling."""
import shutil
import signal
import time

import session as sessions
from desktop_defaults import Desktop
from session import Failure, Skipped
from x11_tools import X11

OUTPUT = (1280, 720)

# Each window manager with its Debian package. Their frames differ (left,
# right, top, bottom): openbox 1, 1, 20, 5; xfwm4 5, 5, 29, 5; icewm 5, 5,
# 24, 5 with a taskbar that stays on top; mutter none at all here and a
# guess of its own at full screen.
WINDOW_MANAGERS = {
    "openbox": (["openbox", "--sm-disable"], "openbox"),
    "xfwm4": (["xfwm4", "--compositor=off", "--sm-client-disable"], "xfwm4"),
    "icewm": (["icewm"], "icewm"),
    "mutter-x11": (["mutter", "--x11", "--replace", "--sm-disable"], "mutter"),
}


class X11Desktop(Desktop):
    kinds = ("x11",)
    output = OUTPUT

    def __init__(self, name):
        self.name = name
        self.command, self.package = WINDOW_MANAGERS[name]
        self.x = None

    def need(self, private):
        for tool, package in ((self.command[0], self.package), ("Xvfb", "xvfb"), ("xdotool", "xdotool"),
                              ("xwininfo", "x11-utils"), ("import", "imagemagick"),
                              ("dbus-daemon", "dbus")):
            if shutil.which(tool) is None:
                raise Skipped("%s is not installed (Debian: %s)" % (tool, package))

    def start(self, session, args):
        self.session = session
        display = sessions.start_xvfb(session, OUTPUT)
        self.x = X11(session, display, args.closer)
        bus = "unix:path=%s/bus" % session.runtime
        session.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + bus],
                      session.env(), log="dbus.log")
        self.env = session.env(DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=bus)
        self.x.env = self.env
        self.wm = session.spawn(self.command, self.env, log="wm.log")

        def managing():
            if self.wm.poll() is not None:
                raise Failure("%s ended (code %d): %s" % (self.name, self.wm.returncode, session.log_tail("wm.log")))
            return "window id" in self.x.tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False)
        sessions.wait_for("%s managing the screen" % self.name, managing)

    def stop(self):
        pass

    def log_tail(self, session):
        return session.log_tail("wm.log")

    def demo_env(self, kind):
        return dict(self.env)

    def find_window(self, kind, process):
        return self.x.window()

    def client_rect(self, kind, window):
        return self.x.client_rect(window)

    def outer_rect(self, kind, window):
        return self.x.outer_rect(window)

    def screenshot(self):
        return self.x.screenshot()

    def press(self, kind, window, chord):
        self.x.tool("xdotool", "windowfocus", "--sync", window, check=False)
        self.x.press(chord)

    def close(self, kind, window, client):
        self.x.close(window)

    def stall(self, seconds):
        """The window manager stopped for seconds: it then finds every
        request the demo made meanwhile waiting, and answers them at once."""
        self.wm.send_signal(signal.SIGSTOP)
        try:
            time.sleep(seconds)
        finally:
            self.wm.send_signal(signal.SIGCONT)
        return True

    def resize(self, kind, window, size):
        """The user makes the window's client area size."""
        self.x.tool("xdotool", "windowsize", "--sync", window, str(size[0]), str(size[1]))
        sessions.wait_for("the window at %dx%d" % size, lambda: self.x.client_rect(window)[2:] == size)
        return True
