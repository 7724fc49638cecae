#include "platform/sdl/sdl_video.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/last_error.h"
#include "platform/sdl/sdl_display_loss.h"

namespace {

int g_videoState = 0;  // 0 not tried, 1 up, -1 failed
int g_x11Only = 0;     // the X server is the only display system tried
DWORD g_videoFailureCode = 0;
char g_videoFailure[256] = {};  // why it failed, for the last error

void NoteFailure(DWORD code, const char* text) {
  // The first failure is the one reported: the desktop the user is on.
  if (g_videoFailureCode != 0) return;
  g_videoFailureCode = code;
  std::snprintf(g_videoFailure, sizeof g_videoFailure, "%s", text);
}

int InitDriver() {
  CatchDisplayErrors();
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// The desktops the environment names are tried, Wayland first, then the X
// server (which a Wayland desktop usually runs beside it): a Wayland
// desktop gets a native window, scaled and made full screen by its own
// compositor. Nothing else is tried: SDL would fall back to drivers that
// show nothing, and a window no one can see is a window that could not be
// made. SDL_VIDEODRIVER, when set, decides instead.
int StartVideo() {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) {
    if (InitDriver()) return 1;
    char text[256];
    std::snprintf(text, sizeof text, "no display: %s", SDL_GetError());
    NoteFailure(ERROR_DEVICE_NOT_AVAILABLE, text);
    return 0;
  }
  const struct {
    const char* variable;
    const char* driver;
  } desktops[] = {{"WAYLAND_DISPLAY", "wayland"}, {"DISPLAY", "x11"}};
  int named = 0;
  for (const auto& desktop : desktops) {
    if (g_x11Only && std::strcmp(desktop.driver, "x11") != 0) continue;
    const char* name = std::getenv(desktop.variable);
    if (name == nullptr || name[0] == 0) continue;
    named = 1;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, desktop.driver);
    if (InitDriver()) return 1;
    // Names itself: "display :129: cannot be opened (x11 not available)".
    char text[256];
    std::snprintf(text, sizeof text, "display %s: cannot be opened (%s)", name, SDL_GetError());
    NoteFailure(ERROR_DEV_NOT_EXIST, text);
  }
  if (!named) {
    NoteFailure(ERROR_DEVICE_NOT_AVAILABLE,
                g_x11Only ? "no X display (DISPLAY is unset)" : "no display (DISPLAY and WAYLAND_DISPLAY are unset)");
  }
  return 0;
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
    if (g_videoState == 1) SDL_StopTextInput();
  }
  if (g_videoState != 1) SetLastErrorText(g_videoFailureCode, g_videoFailure);
  return g_videoState == 1;
}

int EnsureX11Video() {
  if (g_videoState == 0) g_x11Only = 1;
  if (!EnsureVideo()) return 0;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
    SetLastErrorText(ERROR_DEVICE_NOT_AVAILABLE, "the display is no X server");
    return 0;
  }
  return 1;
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
