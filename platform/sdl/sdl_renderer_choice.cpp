#include "platform/sdl/sdl_renderer_choice.h"

#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#if defined(LIGHTSOURCE_X11)
#include <X11/Xlib.h>
#endif

namespace {

enum Rendering { kUndecided, kAccelerated, kSoftware, kAsTold };
Rendering g_rendering = kUndecided;

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

bool IsDriver(const char* name) {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, name) == 0;
}

// Mesa's own switch to its software rasteriser.
bool SoftwareGlAsked() {
  const char* value = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  return value != nullptr && value[0] != 0 && std::strcmp(value, "0") != 0 &&
         std::strcmp(value, "false") != 0;
}

// Whether the X server the window is on offers a graphics processor to its
// clients: direct rendering through DRI3 or DRI2, or NVIDIA's own GLX.
// Without any, the client's GL can only be a software rasteriser.
bool XServerRendersDirect(SDL_Window* window) {
#if defined(LIGHTSOURCE_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  int opcode, event, error;
  if (!XQueryExtension(display, "GLX", &opcode, &event, &error)) return false;
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
    if (XQueryExtension(display, extension, &opcode, &event, &error)) return true;
  }
  return false;
#else
  (void)window;
  return true;
#endif
}

void Decide(SDL_Window* window) {
  if (std::getenv("SDL_RENDER_DRIVER") != nullptr) {
    g_rendering = kAsTold;
  } else if (IsDriver("x11") && (SoftwareGlAsked() || !XServerRendersDirect(window))) {
    g_rendering = kSoftware;
  } else {
    g_rendering = kAccelerated;
  }
  if (g_rendering == kSoftware) {
    // The window's own pixels, with no GL behind them either.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (IsDriver("wayland")) {
    // The layer shows its pictures at the refresh itself; a compositor that
    // stops asking for frames of a hidden window must not hold the
    // user-interface thread in a present.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  }
}

// Whether the renderer draws through a GL that the processor runs.
bool OnSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  typedef const unsigned char* (*GetString)(unsigned);
  GetString getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  const char* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (name == nullptr) return false;
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (std::strstr(name, software) != nullptr) return true;
  }
  return false;
}

// The renderer of the rendering decided, unless that is the software path
// (or turns out to be): then null.
SDL_Renderer* RendererUnlessSoftware(SDL_Window* window) {
  if (g_rendering == kUndecided) Decide(window);
  if (g_rendering == kSoftware) return nullptr;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  // A direct-rendering X server whose GL still turns out to be a software
  // rasteriser (a graphics processor the GL has no driver for): that
  // context goes, and later windows take the software path from the start.
  if (renderer != nullptr && g_rendering == kAccelerated && IsDriver("x11") && OnSoftwareGl(renderer)) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    g_rendering = kSoftware;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  return renderer;
}

}  // namespace

SDL_Renderer* CreateWindowRenderer(SDL_Window* window) {
  SDL_Renderer* renderer = RendererUnlessSoftware(window);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return renderer;
}

int CreateWindowPresenter(SDL_Window* window, SDL_Renderer** renderer) {
  *renderer = RendererUnlessSoftware(window);
  if (*renderer != nullptr) return 1;
  // No accelerated renderer to be had where one was decided on: SDL's
  // software renderer, as for any other window.
  if (g_rendering != kSoftware) {
    *renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return *renderer != nullptr;
  }
  return SDL_GetWindowSurface(window) != nullptr;
}
