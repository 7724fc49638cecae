// The renderer a window's pictures are shown with.
#pragma once
#include <SDL.h>

// The display's accelerated renderer, unless the display would run its GL
// on the processor: an X server that offers no direct rendering (Xvfb, a
// server without a graphics processor, a remote one) gets SDL's software
// renderer on the window's own pixels instead, with no GL library loaded
// at all. Decided once, at the first window (the driver dialog or the main
// window), before any window has pixels. On Wayland, whose SDL driver has
// no window pixels of its own, the accelerated renderer is the only one
// there is, whatever runs its GL. SDL_RENDER_DRIVER, when set, decides
// instead. Null when none can be made.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window);

// For a window whose every pixel the layer draws itself (a main window):
// the renderer CreateWindowRenderer gives, except where the software path
// is decided. There *renderer is null and the layer writes the pictures
// into the window's own pixels (SDL_GetWindowSurface) itself: all that
// SDL's software renderer would do, less its copy of every picture. 0 when
// neither can be had.
int CreateWindowPresenter(SDL_Window* window, SDL_Renderer** renderer);
