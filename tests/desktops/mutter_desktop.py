"""mutter run headless as a Wayland compositor with one virtual monitor, and
XWayland. Its output is read through its ScreenCast interface as a PipeWire
stream (a PipeWire daemon and its session manager run in the session; a
GStreamer pipeline takes one frame a screenshot), keys go in through its
RemoteDesktop interface (mutter_remote.py keeps both sessions), the close
request of a native window is mutter's own Alt+F4."""
import os
import shutil
import subprocess

import session as sessions
from compositor import UntoldPlaces
from session import Failure, Skipped
from x11_tools import X11

OUTPUT = (1280, 720)
SYSTEM_PYTHON = "/usr/bin/python3"  # Debian's, which has python3-gi
KEYSYMS = {"Escape": 0xFF1B, "Return": 0xFF0D, "F4": 0xFFC1, "F11": 0xFFC8, "F12": 0xFFC9,
           "alt": 0xFFE9, "ctrl": 0xFFE3, "shift": 0xFFE1}


class MutterDesktop(UntoldPlaces):
    name = "mutter"
    output = OUTPUT

    def need(self, private):
        for tool, package in (("mutter", "mutter"), ("pipewire", "pipewire"), ("wireplumber", "wireplumber"),
                              ("gst-launch-1.0", "gstreamer1.0-tools"), ("Xwayland", "xwayland"),
                              ("xdotool", "xdotool"), ("dbus-daemon", "dbus")):
            if shutil.which(tool) is None:
                raise Skipped("%s is not installed (Debian: %s)" % (tool, package))
        probe = subprocess.run([SYSTEM_PYTHON, "-c", "from gi.repository import Gio"], capture_output=True)
        if probe.returncode != 0:
            raise Skipped("Debian's python3 lacks GObject's bindings (Debian: python3-gi)")
        if not private:
            raise Skipped("mutter's XWayland needs namespaces of its own: run the test as root")

    def start(self, session, args):
        self.session = session
        session.folder(".X11-unix", mode=0o1777)  # mutter's XWayland makes its socket there, not the folder
        bus = "unix:path=%s/bus" % session.runtime
        session.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + bus],
                      session.env(), log="dbus.log")
        env = session.env(DBUS_SESSION_BUS_ADDRESS=bus)
        sessions.wait_for("the session bus", lambda: os.path.exists(os.path.join(session.runtime, "bus")))
        session.spawn(["pipewire"], env, log="pipewire.log")
        session.spawn(["wireplumber"], env, log="wireplumber.log")
        self.mutter = session.spawn(["mutter", "--headless", "--wayland", "--virtual-monitor", "%dx%d" % OUTPUT,
                                     "--wayland-display=wayland-1"], env, log="mutter.log")

        def ready():
            if self.mutter.poll() is not None:
                raise Failure("mutter ended (code %d): %s" % (self.mutter.returncode, self.log_tail(session)))
            x11 = os.listdir("/tmp/.X11-unix")
            # Its XWayland lets in the clients that have its key.
            keys = [n for n in os.listdir(session.runtime) if n.startswith(".mutter-Xwaylandauth.")]
            return os.path.exists(os.path.join(session.runtime, "wayland-1")) and x11 and keys and (x11[0], keys[0])
        x11, key = sessions.wait_for("mutter's sockets", ready)
        self.env = dict(env, WAYLAND_DISPLAY="wayland-1", DISPLAY=":" + x11.lstrip("X"),
                        XAUTHORITY=os.path.join(session.runtime, key))
        self.xwayland = X11(session, self.env["DISPLAY"], args.closer)
        self.xwayland.env = self.env
        self.remote = session.spawn([SYSTEM_PYTHON, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                 "mutter_remote.py")],
                                    env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        line = self.remote.stdout.readline().split()
        if line[:1] != [b"node"]:
            raise Failure("mutter's screen cast did not start: %r" % line)
        self.node = line[1].decode()
        # The remote keyboard's first key only makes it known to clients,
        # as with any new keyboard: one that does nothing, before the demo.
        self.press("wayland", None, "shift")

    def stop(self):
        if getattr(self, "remote", None) is not None and self.remote.poll() is None:
            self.remote.stdin.close()

    def log_tail(self, session):
        return session.log_tail("mutter.log")

    def screenshot(self):
        result = self.session.run(["gst-launch-1.0", "-q", "pipewiresrc", "path=" + self.node, "num-buffers=1",
                                   "!", "videoconvert", "!", "video/x-raw,format=RGB", "!", "fdsink", "fd=1"],
                                  self.env)
        raw = result.stdout
        if len(raw) != OUTPUT[0] * OUTPUT[1] * 3:
            raise Failure("a screen cast frame of %d bytes, not %dx%d RGB" % ((len(raw),) + OUTPUT))
        return OUTPUT + (raw,)

    def press(self, kind, window, chord):
        keysyms = ["0x%x" % KEYSYMS[name] if name in KEYSYMS else name for name in chord.split("+")]
        self.remote.stdin.write(("key %s\n" % " ".join(keysyms)).encode())
        self.remote.stdin.flush()
        if self.remote.stdout.readline() != b"sent\n":
            raise Failure("mutter's remote keyboard did not send %s" % chord)

    def close(self, kind, window, client):
        if kind == "xwayland":
            self.xwayland.close(window)
        else:
            self.press(kind, window, "alt+F4")
