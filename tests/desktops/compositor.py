"""What the Wayland compositors of the matrix share: the demo's
environment for each kind of client, and, on compositors that tell no
window's place (weston, mutter), the demo's window as far as it can be
told: an XWayland window by its title, a native one only by its picture."""
from desktop_defaults import Desktop
from session import Failure


class Compositor(Desktop):
    kinds = ("wayland", "xwayland")

    def demo_env(self, kind):
        """A Wayland session has both displays; a client that speaks only
        X11 sees just DISPLAY."""
        env = dict(self.env)
        if kind == "xwayland":
            env.pop("WAYLAND_DISPLAY")
        return env


class UntoldPlaces(Compositor):
    """Needs self.xwayland, the X tools of the compositor's XWayland."""

    def find_window(self, kind, process):
        x_window = self.xwayland.window()
        if kind == "xwayland":
            return x_window
        if x_window is not None:
            raise Failure("the demo's window is an XWayland one, not a Wayland one")
        return "wayland"  # the cases wait for its picture

    def client_rect(self, kind, window):
        if kind == "xwayland":
            return self.xwayland.client_rect(window)
        return None

    def outer_rect(self, kind, window):
        if kind == "xwayland":
            return self.xwayland.outer_rect(window)
        return None
