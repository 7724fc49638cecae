#include "platform/sdl/sdl_display_loss.h"

#include <SDL_syswm.h>

#include <atomic>

#include "platform/sdl/sdl_foreign_window.h"
#include "platform/sdl/sdl_window_data.h"

#if defined(LIGHTSOURCE_WAYLAND)
#include <wayland-client-core.h>
#endif

#if defined(LIGHTSOURCE_X11)
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#endif

namespace {

std::atomic<int> g_loss{kDisplayKept};

#if defined(LIGHTSOURCE_X11)

int g_watching = 0;

// True when id is the X window of one of ours that the layer is not
// destroying itself.
bool IsOurWindow(XID id) {
  for (int i = 0; i < kMaxWindows; ++i) {
    WindowRecord* record = WindowRecordAt(i);
    SdlWindow* data = record->handle.load() != 0 ? SdlWindowOf(record) : nullptr;
    if (data == nullptr || data->window == nullptr || data->closing) continue;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(data->window, &info) && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.window == id) {
      return true;
    }
  }
  return false;
}

// Any request on a window of ours that the server no longer knows means
// someone else destroyed it (unless it belongs to another program). Every other error is one the display library
// reports for a request that simply had no effect; it is passed over, as
// the request was.
int OnXError(Display*, XErrorEvent* error) {
  if (error->error_code != BadWindow && error->error_code != BadDrawable) return 0;
  // A window of another program that we draw in is its owner's to destroy:
  // that ends our child of it in order, and is no loss.
  if (NoteForeignWindowError(error->resourceid)) return 0;
  if (IsOurWindow(error->resourceid)) NoteDisplayLoss(kWindowDestroyed);
  return 0;
}

int OnXConnectionError(Display*) {
  NoteDisplayLoss(kConnectionLost);
#if defined(LIGHTSOURCE_X11_EXIT_HANDLER)
  // Once the main window is watched, the connection is left marked dead
  // and the message loop closes everything in order.
  if (g_watching) return 0;
#endif
  // Before that (start-up, the driver dialog), or where this display
  // library ends the process once the handler returns: the one line is
  // ours, and nothing of the start-up goes on over a dead connection.
  std::fputs(DisplayLossMessage(kConnectionLost), stderr);
  std::_Exit(1);
  return 0;
}

#if defined(LIGHTSOURCE_X11_EXIT_HANDLER)
// Returning from here leaves the connection marked dead: later calls on it
// come back at once instead of ending the process.
void OnXConnectionExit(Display*, void*) {}
#endif

#endif

}  // namespace

void CatchDisplayErrors() {
#if defined(LIGHTSOURCE_X11)
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXConnectionError);
#endif
}

void WatchDisplay(SDL_Window* window) {
#if defined(LIGHTSOURCE_X11)
  // Looked at once: a display that is not an X server has nothing to watch.
  static int looked = 0;
  if (looked) return;
  looked = 1;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // Again, in case the display library put its own in place meanwhile.
  CatchDisplayErrors();
#if defined(LIGHTSOURCE_X11_EXIT_HANDLER)
  XSetIOErrorExitHandler(info.info.x11.display, OnXConnectionExit, nullptr);
#endif
  g_watching = 1;
#else
  (void)window;
#endif
}

DisplayLoss DisplayLossSoFar() { return static_cast<DisplayLoss>(g_loss.load()); }

void NoteDisplayLoss(DisplayLoss loss) {
  int now = g_loss.load();
  while (now < loss && !g_loss.compare_exchange_weak(now, loss)) {
  }
}

const char* DisplayLossMessage(DisplayLoss loss) {
  switch (loss) {
    case kWindowDestroyed:
      return "lightsource: the window: destroyed by another program\n";
    case kConnectionLost:
      return "lightsource: the display: connection lost\n";
    default:
      return "";
  }
}

void NoteLossBehindQuit() {
#if defined(LIGHTSOURCE_WAYLAND)
  for (int i = 0; i < kMaxWindows; ++i) {
    WindowRecord* record = WindowRecordAt(i);
    SdlWindow* data = record->handle.load() != 0 ? SdlWindowOf(record) : nullptr;
    if (data == nullptr || data->window == nullptr) continue;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(data->window, &info) && info.subsystem == SDL_SYSWM_WAYLAND &&
        wl_display_get_error(info.info.wl.display) != 0) {
      NoteDisplayLoss(kConnectionLost);
      return;
    }
  }
#endif
}
