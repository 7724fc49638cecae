"""The desktops of the matrix by name. Each one starts its window manager or
compositor in a session, gives the demo its environment, finds the demo's
window, takes screenshots of the whole output and sends keys and the close
request:

  need(private)          Skipped when the machine lacks what it needs
  start(session, args)   stop()   log_tail(session)
  kinds                  "x11", or "wayland" and "xwayland" for a compositor
  output                 the output's size
  demo_env(kind)         the demo's environment
  find_window(kind, process), client_rect(kind, window), outer_rect(kind, window)
                         None where the desktop does not tell
  screenshot()           the whole output as (width, height, r g b bytes)
  press(kind, window, chord), close(kind, window, client)  the client area as found
  resize(kind, window, size)  True when it could
  tiled(kind, window)    True when the desktop tiles the window (sizes and places it)
  pointer_box()          where the desktop may draw a pointer of its own over the output, or None
  places_itself(kind)    True when the desktop places such windows its own way whatever the client
                         asks: then only their size must come back, and their place is reported
  stall(seconds)         holds the window manager still for seconds, as a busy machine can, and
                         lets it go on; False where the desktop cannot
"""
from mutter_desktop import MutterDesktop
from sway_desktop import SwayDesktop
from weston_desktop import WestonDesktop
from x11_desktops import WINDOW_MANAGERS, X11Desktop

DESKTOPS = {name: (lambda name=name: X11Desktop(name)) for name in WINDOW_MANAGERS}
DESKTOPS["sway"] = SwayDesktop
DESKTOPS["weston"] = WestonDesktop
DESKTOPS["mutter"] = MutterDesktop
