#include "platform/sdl/sdl_foreign_window.h"

#include <SDL_syswm.h>

#include "platform/backend.h"
#include "platform/foreign_windows.h"
#include "platform/last_error.h"
#include "platform/sdl/sdl_video.h"
#include "platform/window_registry.h"

#if defined(LIGHTSOURCE_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// A connection of its own for looking at windows before SDL draws in any:
// SDL names its display only through a window of its own. Null with the
// last error set when the X server cannot be reached.
Display* OpenLookingConnection() {
  if (!EnsureX11Video()) return nullptr;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) SetLastErrorText(ERROR_DEV_NOT_EXIST, "the X display cannot be opened");
  return display;
}

// The virtual root a desktop may put over the root window, so that its
// own windows are drawn above the programs' pictures: the window a child
// of the root names in its __SWM_VROOT property. 0 when there is none.
Window VirtualRoot(Display* display, Window root) {
  const Atom mark = XInternAtom(display, "__SWM_VROOT", False);
  Window rootReturn = 0, parentReturn = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(display, root, &rootReturn, &parentReturn, &children, &count)) return 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, children[i], mark, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && items == 1) {
      found = *reinterpret_cast<Window*>(data);
    }
    if (data != nullptr) XFree(data);
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

int BackendAdoptWindow(WindowRecord* window) {
  Display* display = OpenLookingConnection();
  if (display == nullptr) return 0;
  // An unknown number is a BadWindow error, which the layer's handler
  // passes over (it is no window of ours), and a failed call.
  XWindowAttributes attributes;
  const Status known = XGetWindowAttributes(display, Window(window->foreign), &attributes);
  XCloseDisplay(display);
  if (!known) {
    SetLastErrorText(ERROR_INVALID_WINDOW_HANDLE, "no such window on this display");
    return 0;
  }
  window->clientWidth.store(attributes.width);
  window->clientHeight.store(attributes.height);
  return 1;
}

uint64_t BackendDesktopWindow() {
  Display* display = OpenLookingConnection();
  if (display == nullptr) return 0;
  const Window root = DefaultRootWindow(display);
  const Window virtualRoot = VirtualRoot(display, root);
  XCloseDisplay(display);
  return virtualRoot != 0 ? virtualRoot : root;
}

SDL_Window* CreateWindowInForeign(uint64_t id) {
  SDL_Window* window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(uintptr_t(id)));
  if (window == nullptr) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    // SDL asks for none of the window's events: its new sizes and its end
    // are asked for here, beside whatever SDL may come to ask for.
    XWindowAttributes attributes;
    if (XGetWindowAttributes(info.info.x11.display, Window(id), &attributes)) {
      XSelectInput(info.info.x11.display, Window(id), attributes.your_event_mask | StructureNotifyMask);
    }
  }
  // The end of the window comes as the display's own event.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return window;
}

void HandleForeignWindowEvent(const SDL_SysWMmsg* message) {
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = message->msg.x11.event;
  if (event.type == DestroyNotify) NoteForeignWindowGone(FindForeignWindow(event.xdestroywindow.window));
}

int NoteForeignWindowError(unsigned long id) {
  WindowRecord* foreign = FindForeignWindow(id);
  if (foreign == nullptr) return 0;
  NoteForeignWindowGone(foreign);
  return 1;
}

#else

int BackendAdoptWindow(WindowRecord*) {
  SetLastErrorText(ERROR_GEN_FAILURE, "windows of other programs are X windows, and this build has no X");
  return 0;
}

uint64_t BackendDesktopWindow() {
  SetLastErrorText(ERROR_GEN_FAILURE, "the desktop's window is an X window, and this build has no X");
  return 0;
}

SDL_Window* CreateWindowInForeign(uint64_t) { return nullptr; }

void HandleForeignWindowEvent(const SDL_SysWMmsg*) {}

int NoteForeignWindowError(unsigned long) { return 0; }

#endif
