"""The X tools the desktops share: a window by its title, its client and
outer rectangles, the whole screen as a picture, keys through XTEST and the
window manager's close request."""
import re

from session import Failure

TITLE = "Zinnober Lightsource Logo"


class X11:
    def __init__(self, session, display, closer):
        self.session, self.display, self.closer = session, display, closer
        self.env = session.env(DISPLAY=display)

    def tool(self, *args, check=True):
        result = self.session.run(args, self.env, check=check)
        return result.stdout.decode(errors="replace")

    def window(self, pid=None):
        """The demo's visible top-level window, or None."""
        args = ["xdotool", "search", "--onlyvisible", "--name", "^%s$" % TITLE]
        found = self.tool(*args, check=False).split()
        return found[0] if found else None

    def client_rect(self, window):
        info = {}
        for line in self.tool("xwininfo", "-id", window).splitlines():
            if ":" in line:
                key, value = line.split(":", 1)
                info[key.strip()] = value.strip()
        return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
                int(info["Width"]), int(info["Height"]))

    def frame_extents(self, window):
        """The window manager's frame (left, right, top, bottom), 0s for none."""
        text = self.tool("xprop", "-id", window, "_NET_FRAME_EXTENTS", check=False)
        if "=" not in text:
            return (0, 0, 0, 0)
        return tuple(int(v) for v in text.split("=", 1)[1].split(","))

    def outer_rect(self, window):
        x, y, width, height = self.client_rect(window)
        left, right, top, bottom = self.frame_extents(window)
        return (x - left, y - top, width + left + right, height + top + bottom)

    def screenshot(self):
        """The whole screen as (width, height, r g b bytes)."""
        ppm = self.session.run(["import", "-window", "root", "-depth", "8", "ppm:-"], self.env).stdout
        return parse_ppm(ppm)

    def press(self, chord):
        self.tool("xdotool", "key", chord)

    def close(self, window):
        self.session.run([self.closer, window], self.env)


def parse_ppm(ppm):
    """A binary PPM of 8-bit channels as (width, height, r g b bytes)."""
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
    if header is None:
        raise Failure("unreadable screenshot")
    width, height = int(header.group(1)), int(header.group(2))
    raw = ppm[header.end():]
    if len(raw) != width * height * 3:
        raise Failure("a screenshot of %d bytes, not %dx%d pixels" % (len(raw), width, height))
    return width, height, raw
