// The renderer a window's pictures are shown with.
#pragma once
#include <SDL.h>

// The display's accelerated renderer with the refresh's timing, unless its
// GL is a software rasteriser (a machine or server without a graphics
// processor), where SDL's own software renderer shows the same pictures
// for a fraction of the work; SDL_RENDER_DRIVER, when set, decides instead.
// Null when none can be made.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window);
