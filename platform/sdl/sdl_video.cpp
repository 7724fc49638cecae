#include "platform/sdl/sdl_video.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/last_error.h"
#include "platform/sdl/sdl_display_loss.h"

namespace {

int g_videoState = 0;  // 0 not tried, 1 up, -1 failed
char g_videoFailure[256] = {};  // why it failed, for the last error

// Only the desktop the environment names is tried (the X server, which on
// a Wayland desktop is usually there too, else Wayland itself). Without one
// SDL would fall back to drivers that show nothing, and a window no one can
// see is a window that could not be created. SDL_VIDEODRIVER, when set,
// decides instead.
int StartVideo() {
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
    const char* driver = std::getenv("DISPLAY") != nullptr           ? "x11"
                         : std::getenv("WAYLAND_DISPLAY") != nullptr ? "wayland"
                                                                     : nullptr;
    if (driver == nullptr) {
      std::snprintf(g_videoFailure, sizeof g_videoFailure, "no display (DISPLAY and WAYLAND_DISPLAY are unset)");
      return 0;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
  }
  CatchDisplayErrors();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::snprintf(g_videoFailure, sizeof g_videoFailure, "no display: %s", SDL_GetError());
    return 0;
  }
  SDL_StopTextInput();
  return 1;
}

}  // namespace

int EnsureVideo() {
  if (g_videoState == 0) {
    // Frames are shown at the display's refresh; pictures are scaled by
    // nearest pixel as the platform's stretch does; a windowed program keeps
    // the desktop's compositor on.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The layer's own handlers (sdl_stop_signals.h) answer the stop signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    g_videoState = StartVideo() ? 1 : -1;
  }
  if (g_videoState != 1) SetLastErrorText(ERROR_DEVICE_NOT_AVAILABLE, g_videoFailure);
  return g_videoState == 1;
}

int VideoReady() { return g_videoState == 1; }

void ShutdownVideo() {
  if (g_videoState == 1) SDL_Quit();
  g_videoState = 0;
}

double RefreshPeriod() {
  SDL_DisplayMode mode;
  if (VideoReady() && SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
    return 1.0 / mode.refresh_rate;
  }
  return 1.0 / 60.0;
}
