// Windows over SDL: the platform's styles become SDL window flags, the
// client size computed from the outer size becomes the SDL window's size,
// and the class's icon and cursor are put on it.
#include <SDL.h>

#include "platform/backend.h"
#include "platform/gdi_objects.h"
#include "platform/last_error.h"
#include "platform/sdl/sdl_display_loss.h"
#include "platform/sdl/sdl_foreign_window.h"
#include "platform/sdl/sdl_renderer_choice.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/sdl_window_data.h"
#include "platform/sdl/sdl_window_manager.h"
#include "platform/window_border.h"

namespace {

Uint32 FlagsForStyle(DWORD style, DWORD exStyle) {
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
  if (style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
  // Where the desktop scales windows, the renderer draws at the output's
  // own pixels (see PresentWindow).
  flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  return flags;
}

int Position(int value) { return value == CW_USEDEFAULT ? int(SDL_WINDOWPOS_UNDEFINED) : value; }

void SetIcon(SDL_Window* window, HICON handle) {
  const IconResource* icon = IconFromHandle(handle);
  if (icon == nullptr) return;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, icon->width, icon->height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  for (int y = 0; y < icon->height; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < icon->width; ++x) row[x] = IconPixel(*icon, x, y);
  }
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

// SDL's monochrome cursor: mask 1 draws (data 1 black, 0 white), mask 0
// keeps the screen (data 1 inverts it).
SDL_Cursor* MakeCursor(HCURSOR handle) {
  const CursorResource* cursor = CursorFromHandle(handle);
  if (cursor == nullptr || cursor->width % 8 != 0) return nullptr;
  std::vector<Uint8> data(size_t(cursor->width / 8 * cursor->height), 0);
  std::vector<Uint8> mask(data.size(), 0);
  for (int y = 0; y < cursor->height; ++y) {
    for (int x = 0; x < cursor->width; ++x) {
      int andBit, xorBit;
      CursorPixel(*cursor, x, y, &andBit, &xorBit);
      size_t i = size_t(y * cursor->width + x) / 8;
      Uint8 bit = Uint8(0x80 >> (x % 8));
      if (!andBit) mask[i] |= bit;
      if (!(andBit ^ xorBit)) data[i] |= bit;
    }
  }
  return SDL_CreateCursor(data.data(), mask.data(), cursor->width, cursor->height, cursor->hotX,
                          cursor->hotY);
}

void Release(SdlWindow* data) {
  data->closing = 1;
  if (data->cursor != nullptr) {
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(data->cursor);
  }
  ReleasePictureTextures(&data->textures);
  if (data->renderer != nullptr) SDL_DestroyRenderer(data->renderer);
  if (data->window != nullptr) SDL_DestroyWindow(data->window);
  delete data;
}

}  // namespace

namespace {
int CoveredDisplay(const WindowRecord* window, int outerX, int outerY);
}  // namespace

SdlWindow* SdlWindowOf(WindowRecord* window) {
  return window != nullptr ? static_cast<SdlWindow*>(window->backend) : nullptr;
}

WindowRecord* WindowForSdlId(Uint32 id) {
  for (int i = 0; i < kMaxWindows; ++i) {
    WindowRecord* window = WindowRecordAt(i);
    SdlWindow* data = SdlWindowOf(window);
    if (window->handle.load() != 0 && data != nullptr && SDL_GetWindowID(data->window) == id) {
      return window;
    }
  }
  return nullptr;
}

namespace {

// The child of a window of another program is drawn in that window itself,
// by SDL's software renderer (a GL context would need a window made for it).
int CreateInForeign(WindowRecord* window, const WindowRecord* parent) {
  if (!EnsureX11Video()) return 0;
  SdlWindow* data = new SdlWindow;
  data->foreign = 1;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  data->window = CreateWindowInForeign(parent->foreign);
  if (data->window != nullptr) data->renderer = SDL_CreateRenderer(data->window, -1, SDL_RENDERER_SOFTWARE);
  if (data->renderer == nullptr) {
    SetLastErrorText(ERROR_GEN_FAILURE, SDL_GetError());
    Release(data);
    return 0;
  }
  window->backend = data;
  int width = 0, height = 0;
  SDL_GetWindowSize(data->window, &width, &height);
  ResizeClient(window, width, height);
  return 1;
}

}  // namespace

int BackendCreateWindow(WindowRecord* window) {
  if (const WindowRecord* parent = FindWindowRecord(window->parent)) return CreateInForeign(window, parent);
  if (!EnsureVideo()) return 0;
  SdlWindow* data = new SdlWindow;
  // SDL cannot make an empty window; a 0 x 0 client area still reads 0 x 0.
  int width = window->clientWidth.load() > 0 ? window->clientWidth.load() : 1;
  int height = window->clientHeight.load() > 0 ? window->clientHeight.load() : 1;
  data->window = SDL_CreateWindow(window->title, Position(window->x), Position(window->y), width,
                                  height, FlagsForStyle(window->style, window->exStyle));
  if (data->window == nullptr || !CreateWindowPresenter(data->window, &data->renderer)) {
    SetLastErrorText(ERROR_GEN_FAILURE, SDL_GetError());
    Release(data);
    return 0;
  }
  // A borderless window as large as a display is a full-screen window from
  // the start: the window manager's state, set before the window is shown.
  // Its windowed size underneath, which only the manager ever sees, is
  // smaller than the display: some managers take an undecorated window of
  // a display's size for a full-screen one, and would not let it go.
  // It carries the manager's frame from the start, as a framed window made
  // full screen does, and the manager keeps the frame out of sight until
  // the window leaves full screen. Framed only on its way out, the window
  // would be put into a new frame while shown, and mutter, under load,
  // then loses the move that places it: its picture of the window stays
  // where the window was, while the X server has it where it was asked.
  const int covered = CoveredDisplay(window, window->x, window->y);
  if (covered >= 0 && WindowManaged(data->window)) {
    SDL_Rect bounds;
    SDL_GetDisplayBounds(covered, &bounds);
    SDL_SetWindowBordered(data->window, SDL_TRUE);
    SDL_SetWindowSize(data->window, bounds.w / 2, bounds.h / 2);
    SDL_SetWindowPosition(data->window, bounds.x + bounds.w / 4, bounds.y + bounds.h / 4);
    if (SDL_SetWindowFullscreen(data->window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) data->fullScreen = 1;
  }
  SetIcon(data->window, window->icon);
  data->cursor = MakeCursor(window->cursor);
  if (data->cursor != nullptr) SDL_SetCursor(data->cursor);
  window->backend = data;
  ResizeClient(window, window->clientWidth.load(), window->clientHeight.load());
  return 1;
}

namespace {

void KeepFixedSize(const WindowRecord* window, SdlWindow* data) {
  if ((window->style & (WS_THICKFRAME | WS_POPUP)) == 0 && !data->fullScreen) KeepWindowSize(data->window);
}

void Show(const WindowRecord* window, SdlWindow* data) {
  SDL_ShowWindow(data->window);
  KeepFixedSize(window, data);
}

}  // namespace

void BackendShowWindow(WindowRecord* window, int command) {
  SdlWindow* data = SdlWindowOf(window);
  // A foreign window is shown or hidden by its owner.
  if (data == nullptr || data->foreign) return;
  switch (command) {
    case SW_HIDE:
      SDL_HideWindow(data->window);
      return;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      Show(window, data);
      SDL_MinimizeWindow(data->window);
      return;
    case SW_SHOWMAXIMIZED:
      Show(window, data);
      SDL_MaximizeWindow(data->window);
      return;
    case SW_RESTORE:
      Show(window, data);
      SDL_RestoreWindow(data->window);
      return;
    default:
      Show(window, data);
      data->dirty = 1;
      return;
  }
}

void BackendDestroyWindow(WindowRecord* window) {
  SdlWindow* data = SdlWindowOf(window);
  window->backend = nullptr;
  if (data == nullptr) return;
  // With the connection gone nothing of SDL's may be touched again.
  if (DisplayLossSoFar() == kConnectionLost) {
    delete data;
    return;
  }
  Release(data);
}

void BackendScreenSize(int* width, int* height) {
  SDL_DisplayMode mode;
  if (EnsureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    *width = mode.w;
    *height = mode.h;
  } else {
    *width = 0;
    *height = 0;
  }
}

void ResizeClient(WindowRecord* window, int width, int height) {
  SdlWindow* data = SdlWindowOf(window);
  if (data == nullptr) return;
  window->clientWidth.store(width);
  window->clientHeight.store(height);
  // The foreign window the child is drawn in has that size too.
  if (WindowRecord* parent = data->foreign ? FindWindowRecord(window->parent) : nullptr) {
    parent->clientWidth.store(width);
    parent->clientHeight.store(height);
  }
  if (width == data->picture.width && height == data->picture.height) return;
  // Newly shown client area is painted with the class brush.
  ResetClientPicture(&data->picture, width, height, window->background,
                     data->renderer != nullptr && RendererEnlargesTextures(data->renderer));
  data->dirty = 1;
}

void BackendWindowRect(WindowRecord* window, RECT* outer) {
  SdlWindow* data = SdlWindowOf(window);
  BorderInsets border = BorderInsetsForStyle(window->style);
  int x = 0, y = 0, width = 0, height = 0;
  if (data != nullptr) {
    // SDL places and sizes the client area.
    SDL_GetWindowPosition(data->window, &x, &y);
    SDL_GetWindowSize(data->window, &width, &height);
  }
  outer->left = x - border.left;
  outer->top = y - border.top;
  outer->right = x + width + border.right;
  outer->bottom = y + height + border.bottom;
}

namespace {

void ApplyStyle(const WindowRecord* window, SdlWindow* data) {
  SDL_SetWindowBordered(data->window, (window->style & WS_POPUP) ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowResizable(data->window, (window->style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowAlwaysOnTop(data->window, (window->exStyle & WS_EX_TOPMOST) ? SDL_TRUE : SDL_FALSE);
}

// The display whose bounds a borderless window's outer rectangle is: the
// program's way of asking for full screen. -1 for none.
int CoveredDisplay(const WindowRecord* window, int outerX, int outerY) {
  if (!(window->style & WS_POPUP)) return -1;
  const int count = SDL_GetNumVideoDisplays();
  for (int display = 0; display < count; ++display) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) == 0 && bounds.x == outerX && bounds.y == outerY &&
        bounds.w == window->width && bounds.h == window->height) {
      return display;
    }
  }
  return -1;
}

// Into the window manager's own full-screen state on that display: 1, or 0
// when the state cannot be had.
int EnterFullScreen(WindowRecord* window, SdlWindow* data, int display) {
  if (!data->fullScreen) {
    SDL_GetWindowPosition(data->window, &data->savedRect.x, &data->savedRect.y);
    SDL_GetWindowSize(data->window, &data->savedRect.w, &data->savedRect.h);
    data->saved = 1;
  }
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(display, &bounds) != 0) return 0;
  // A window manager makes a window full screen on the display it is on.
  if (SDL_GetWindowDisplayIndex(data->window) != display) {
    SDL_SetWindowPosition(data->window, bounds.x + bounds.w / 4, bounds.y + bounds.h / 4);
  }
  if (SDL_SetWindowFullscreen(data->window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return 0;
  data->fullScreen = 1;
  ResizeClient(window, bounds.w, bounds.h);
  return 1;
}

// Waits up to a quarter of a second, taking the display's events into
// SDL's queue (where the message loop later finds them), until done says
// the window manager has acted: it does so in its own time.
template <class Done>
bool Settle(Done done) {
  const Uint32 end = SDL_GetTicks() + 250;
  for (;;) {
    if (done()) return true;
    if (SDL_TICKS_PASSED(SDL_GetTicks(), end)) return false;
    SDL_PumpEvents();
    SDL_Delay(5);
  }
}

// Moves the client area to (x, y) where it is elsewhere. Window managers
// read a move of a framed window in their own ways (from the frame's
// corner, from the client's, and some by an offset of their own); where
// the window does not land where it was asked to, the request is
// corrected by what was missed, a few times at most. A manager that does
// not move windows on request at all is not asked again.
void PlaceClientAt(SDL_Window* window, int x, int y) {
  int requestX = x, requestY = y;
  for (int attempt = 0; attempt < 3; ++attempt) {
    int nowX = 0, nowY = 0;
    ServerClientPosition(window, &nowX, &nowY);
    if (nowX == x && nowY == y) return;
    if (attempt > 0) {
      requestX += x - nowX;
      requestY += y - nowY;
    }
    SDL_SetWindowPosition(window, requestX, requestY);
    const bool moved = Settle([&] {
      int movedX = 0, movedY = 0;
      ServerClientPosition(window, &movedX, &movedY);
      return movedX != nowX || movedY != nowY;
    });
    if (!moved) return;
  }
}

// Out of full screen to the client rectangle target. The window manager
// first gives back the place and size it saved (for a window that began
// full screen, the windowed size it was made with); the window then gets
// exactly the target's size, and its place once the manager has put its
// frame back, since a move is counted from the frame.
void LeaveFullScreen(WindowRecord* window, SdlWindow* data, const SDL_Rect& target) {
  int fullWidth = 0, fullHeight = 0;
  ServerClientSize(data->window, &fullWidth, &fullHeight);
  SDL_SetWindowFullscreen(data->window, 0);
  data->fullScreen = 0;
  ApplyStyle(window, data);
  // The manager's own answer first, so that a size asked for below is
  // not undone by it.
  Settle([&] {
    int width = 0, height = 0;
    ServerClientSize(data->window, &width, &height);
    return width != fullWidth || height != fullHeight;
  });
  data->saved = 0;
  int width = 0, height = 0;
  ServerClientSize(data->window, &width, &height);
  if (width != target.w || height != target.h) SDL_SetWindowSize(data->window, target.w, target.h);
  const bool framed = (window->style & WS_POPUP) == 0;
  Settle([&] {
    int top = 0;
    ServerClientSize(data->window, &width, &height);
    const int frameKnown = SDL_GetWindowBordersSize(data->window, &top, nullptr, nullptr, nullptr) != 0 ||
                           !framed || top > 0;
    return width == target.w && height == target.h && frameKnown;
  });
  PlaceClientAt(data->window, target.x, target.y);
  // A manager that gives the window another size (a tiling one) has the
  // last word; SDL and the client area are told the size it has.
  ServerClientSize(data->window, &width, &height);
  int sdlWidth = 0, sdlHeight = 0;
  SDL_GetWindowSize(data->window, &sdlWidth, &sdlHeight);
  if (width > 0 && height > 0 && (width != sdlWidth || height != sdlHeight)) {
    SDL_SetWindowSize(data->window, width, height);
  }
  ResizeClient(window, width > 0 ? width : target.w, height > 0 ? height : target.h);
  PresentWindow(window);
}

}  // namespace

void BackendPlaceWindow(WindowRecord* window, int outerX, int outerY) {
  SdlWindow* data = SdlWindowOf(window);
  // A foreign window's place and size are its owner's.
  if (data == nullptr || data->foreign) return;
  BorderInsets border = BorderInsetsForStyle(window->style);
  const int width = window->clientWidth.load() > 0 ? window->clientWidth.load() : 1;
  const int height = window->clientHeight.load() > 0 ? window->clientHeight.load() : 1;
  // Under a window manager full screen is its own state, never a window
  // moved over the display: the manager keeps its frame out of sight, and
  // gives the window back its place afterwards.
  const int display = CoveredDisplay(window, outerX, outerY);
  if (display >= 0 && WindowManaged(data->window) && EnterFullScreen(window, data, display)) return;
  if (data->fullScreen) {
    LeaveFullScreen(window, data, {outerX + border.left, outerY + border.top, width, height});
    return;
  }
  ApplyStyle(window, data);
  SDL_SetWindowSize(data->window, width, height);
  SDL_SetWindowPosition(data->window, outerX + border.left, outerY + border.top);
  ResizeClient(window, window->clientWidth.load(), window->clientHeight.load());
  // At once: the window's old picture would otherwise stay in the corner
  // of its new area until the next refresh.
  PresentWindow(window);
}

int BackendWindowDisplay(WindowRecord* window, RECT* bounds) {
  SdlWindow* data = SdlWindowOf(window);
  int display = data != nullptr ? SDL_GetWindowDisplayIndex(data->window) : 0;
  if (display < 0) display = 0;
  SDL_Rect rect = {0, 0, 0, 0};
  SDL_GetDisplayBounds(display, &rect);
  *bounds = {rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
  return display;
}

int BackendDisplayBounds(int display, RECT* bounds) {
  SDL_Rect rect;
  if (!EnsureVideo() || display < 0 || display >= SDL_GetNumVideoDisplays() ||
      SDL_GetDisplayBounds(display, &rect) != 0) {
    return 0;
  }
  *bounds = {rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
  return 1;
}

int BackendDisplayWorkArea(int display, RECT* work) {
  SDL_Rect rect;
  if (!EnsureVideo() || SDL_GetDisplayUsableBounds(display, &rect) != 0) return 0;
  *work = {rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
  return 1;
}
