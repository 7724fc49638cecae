"""sway run headless (wlroots' headless backend, pixman rendering), with
XWayland. Windows and their rectangles come from sway's IPC tree,
screenshots from grim, keys from our virtual keyboard (which native and
XWayland clients both read with the us/evdev keymap), the close request
from sway's own kill command. sway refuses to run as root."""
import json
import os
import shutil
import subprocess

import session as sessions
from compositor import Compositor
from session import Failure, Skipped
from x11_tools import TITLE, parse_ppm

OUTPUT = (1280, 720)
CONFIG = """\
output HEADLESS-1 resolution %dx%d
xwayland enable
""" % OUTPUT


class SwayDesktop(Compositor):
    name = "sway"
    output = OUTPUT

    def need(self, private):
        for tool, package in (("sway", "sway"), ("grim", "grim"), ("Xwayland", "xwayland")):
            if shutil.which(tool) is None:
                raise Skipped("%s is not installed (Debian: %s)" % (tool, package))
        if not private:
            raise Skipped("sway runs in namespaces of its own, as an unprivileged user: run the test as root")

    def start(self, session, args):
        self.session = session
        config = os.path.join(session.tmp, "sway.conf")
        with open(config, "w") as out:
            out.write(CONFIG)
        env = session.env(WLR_BACKENDS="headless", WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1")
        self.sway = session.spawn(["sway", "-c", config], env, log="sway.log")

        def ready():
            if self.sway.poll() is not None:
                raise Failure("sway ended (code %d): %s" % (self.sway.returncode, session.log_tail("sway.log")))
            names = os.listdir(session.runtime)
            wayland = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
            ipc = [n for n in names if n.startswith("sway-ipc.")]
            x11 = os.listdir("/tmp/.X11-unix") if os.path.isdir("/tmp/.X11-unix") else []
            return wayland and ipc and x11 and (wayland[0], ipc[0], x11[0])
        wayland, ipc, x11 = sessions.wait_for("sway's sockets", ready)
        self.env = session.env(WAYLAND_DISPLAY=wayland, SWAYSOCK=os.path.join(session.runtime, ipc),
                               DISPLAY=":" + x11.lstrip("X"))
        self.keys = session.spawn([args.keys], self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        line = self.keys.stdout.readline()
        if line != b"ready\n":
            raise Failure("the virtual keyboard did not start: %r" % line)

    def stop(self):
        if getattr(self, "keys", None) is not None and self.keys.poll() is None:
            self.keys.stdin.close()

    def log_tail(self, session):
        return session.log_tail("sway.log")

    def swaymsg(self, *args):
        return self.session.run(["swaymsg"] + list(args), self.env).stdout

    def view(self, kind, pid):
        """The demo's view in the tree: a node with its rectangles."""
        shell = "xdg_shell" if kind == "wayland" else "xwayland"
        found = []

        def walk(node):
            if node.get("name") == TITLE and node.get("pid") == pid and node.get("shell") == shell:
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(json.loads(self.swaymsg("-t", "get_tree", "-r")))
        return found[0] if found else None

    def find_window(self, kind, process):
        node = self.view(kind, process.pid)
        other = "xwayland" if kind == "wayland" else "wayland"
        if node is None and self.view(other, process.pid):
            raise Failure("the demo's window is a %s one, not %s" % (other, kind))
        return node and (process.pid, node["id"])

    def client_rect(self, kind, window):
        node = self.view(kind, window[0])
        if node is None:
            return None
        rect, inner = node["rect"], node["window_rect"]
        return (rect["x"] + inner["x"], rect["y"] + inner["y"], inner["width"], inner["height"])

    def outer_rect(self, kind, window):
        node = self.view(kind, window[0])
        if node is None:
            return None
        rect, title = node["rect"], node["deco_rect"]["height"]
        return (rect["x"], rect["y"] - title, rect["width"], rect["height"] + title)

    def screenshot(self):
        return parse_ppm(self.session.run(["grim", "-t", "ppm", "-"], self.env).stdout)

    def press(self, kind, window, chord):
        self.keys.stdin.write(chord.encode() + b"\n")
        self.keys.stdin.flush()
        if self.keys.stdout.readline() != b"sent\n":
            raise Failure("the virtual keyboard did not send %s" % chord)

    def close(self, kind, window, client):
        self.swaymsg("[con_id=%d]" % window[1], "kill")

    def tiled(self, kind, window):
        node = self.view(kind, window[0])
        return node is not None and node.get("type") != "floating_con"

    def resize(self, kind, window, size):
        node = self.view(kind, window[0])
        if node is None or node.get("type") != "floating_con":
            return False  # a tiled window has the size its tile gives it
        self.swaymsg("[con_id=%d]" % window[1], "resize", "set", "width", str(size[0]), "px",
                     "height", str(size[1]), "px")
        sessions.wait_for("the window at %dx%d" % size, lambda: self.client_rect(kind, window)[2:] == size)
        return True
