// DirectDraw's displays over SDL: one driver per display SDL sees, named
// as SDL names it. Full-screen use is a desktop full-screen window on the
// chosen display (no change of the display's mode, so no flicker), showing
// each flipped surface enlarged by whole numbers and centred on black.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/direct_draw_objects.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/sdl_window_data.h"

namespace {

constexpr int kMaxNames = 16;
char g_displayNames[kMaxNames][128];

// SDL names displays in UTF-8; the enumeration reports 8-bit texts of the
// platform's Western code page, whose first 256 characters are Latin-1.
// Characters beyond it become '?'.
void Latin1FromUtf8(const char* utf8, char* out, size_t size) {
  size_t used = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p != 0 && used + 1 < size) {
    uint32_t code = *p;
    int extra = code < 0x80 ? 0 : (code & 0xE0) == 0xC0 ? 1 : (code & 0xF0) == 0xE0 ? 2 : 3;
    if (extra > 0) code &= 0x3F >> extra;
    ++p;
    for (int i = 0; i < extra; ++i) {
      if ((*p & 0xC0) != 0x80) {
        code = '?';
        break;
      }
      code = (code << 6) | (*p++ & 0x3F);
    }
    out[used++] = char(code < 0x100 ? code : '?');
  }
  out[used] = 0;
}

}  // namespace

int BackendDisplayCount() {
  if (!EnsureVideo()) return -1;
  int count = SDL_GetNumVideoDisplays();
  return count < 0 ? -1 : count;
}

const char* BackendDisplayName(int display) {
  if (display < 0 || display >= kMaxNames) return "";
  const char* name = SDL_GetDisplayName(display);
  char* slot = g_displayNames[display];
  if (name != nullptr && name[0] != 0) {
    Latin1FromUtf8(name, slot, sizeof(g_displayNames[0]));
  } else {
    std::snprintf(slot, sizeof(g_displayNames[0]), "Display %d", display + 1);
  }
  return slot;
}

int BackendTakeDisplay(WindowRecord* window, int display, int, int) {
  SdlWindow* data = SdlWindowOf(window);
  SDL_Rect bounds;
  if (data == nullptr || SDL_GetDisplayBounds(display, &bounds) != 0) return 0;
  // Over the display first: desktop full screen covers the display the
  // window is on, and without a window manager to do it the window must
  // already have the display's place and size.
  SDL_SetWindowPosition(data->window, bounds.x, bounds.y);
  SDL_SetWindowSize(data->window, bounds.w, bounds.h);
  if (SDL_SetWindowFullscreen(data->window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return 0;
  // The client area is the display's; a later size change says otherwise.
  ResizeClient(window, bounds.w, bounds.h);
  return 1;
}

void BackendReleaseDisplay(WindowRecord* window) {
  SdlWindow* data = SdlWindowOf(window);
  if (data != nullptr) SDL_SetWindowFullscreen(data->window, 0);
}

void BackendSurfaceLayout(int width, SurfaceLayout* layout) {
  *layout = {2 * width, 0xF800, 0x07E0, 0x001F};
}

void BackendShowSurface(WindowRecord* window, const uint8_t* memory, int width, int height,
                        const SurfaceLayout& layout) {
  DibDraw draw;
  if (SurfaceDrawForClient(memory, width, height, layout, window->clientWidth.load(),
                           window->clientHeight.load(), &draw)) {
    BackendDraw(window, draw);
  }
}

int BackendRefuseCall(const char*) { return 0; }
