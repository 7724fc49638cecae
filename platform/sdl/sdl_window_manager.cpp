/*
 * Asks the X server directly through Xlib when the build has X11 support and SDL reports an X11
 * window, and otherwise falls back to SDL's own figures or a fixed answer. No state is kept
 * between calls: each query fetches the native handles from SDL afresh. The size limits go the
 * other way, from SDL's current size back onto the window, under the Wayland driver alone.
 */
#include "platform/sdl/sdl_window_manager.h"

#include <SDL_syswm.h>

#include <cstring>

#if defined(LIGHTSOURCE_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

#if defined(LIGHTSOURCE_X11)

// The window a property of type WINDOW names, or None.
Window WindowProperty(Display* display, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* value = nullptr;
  Window named = None;
  // Success is also returned for a property that is absent or of another type, so type, format and
  // count are checked too. Xlib delivers format 32 items as unsigned long, even where that is 64
  // bits wide.
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                         &value) == Success &&
      type == XA_WINDOW && format == 32 && count == 1) {
    named = Window(*reinterpret_cast<unsigned long*>(value));
  }
  if (value != nullptr) XFree(value);
  return named;
}

// The manager's check window, named on the root window and naming itself:
// a manager that has gone may leave the root's property behind, but not
// its window.
int X11Managed(Display* display) {
  // True looks the atom up without creating it; None means no client has introduced the name to
  // this server.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return 0;
  const Window manager = WindowProperty(display, DefaultRootWindow(display), check);
  return manager != None && WindowProperty(display, manager, check) == manager;
}

#endif

}  // namespace

int WindowManaged(SDL_Window* window) {
#if defined(LIGHTSOURCE_X11)
  SDL_SysWMinfo info;
  // SDL reads this version before filling in the structure, so it must be set first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    return X11Managed(info.info.x11.display);
  }
#else
  (void)window;
#endif
  return 1;
}

void ServerClientSize(SDL_Window* window, int* width, int* height) {
#if defined(LIGHTSOURCE_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  XWindowAttributes attributes;
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
      XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) {
    *width = attributes.width;
    *height = attributes.height;
    return;
  }
#endif
  SDL_GetWindowSize(window, width, height);
}

void ServerClientPosition(SDL_Window* window, int* x, int* y) {
#if defined(LIGHTSOURCE_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  Window child = None;
  // Translating the window's own origin (0, 0) to root coordinates leaves out any frame a manager
  // has put around it.
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
      XTranslateCoordinates(info.info.x11.display, info.info.x11.window,
                            DefaultRootWindow(info.info.x11.display), 0, 0, x, y, &child)) {
    return;
  }
#endif
  SDL_GetWindowPosition(window, x, y);
}

void KeepWindowSize(SDL_Window* window) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "wayland") != 0) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  // Equal minimum and maximum leave a single permitted size.
  SDL_SetWindowMinimumSize(window, width, height);
  SDL_SetWindowMaximumSize(window, width, height);
}
