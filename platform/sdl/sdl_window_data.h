// What the SDL backend keeps for each window, and the user-interface
// thread's operations on it.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/client_picture.h"
#include "platform/drawing_handover.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/window_registry.h"

struct SdlWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;  // null: the layer writes the window's own pixels
  SDL_Cursor* cursor = nullptr;
  // The client area as the drawings have left it, and what it is shown from.
  ClientPicture picture;
  SdlPictureTextures textures;
  std::vector<uint8_t> spare;  // storage exchanged with the hand-over's at each take
  int dirty = 1;   // the client area has changed since it was last shown
  int sizeMismatches = 0;  // refreshes in a row with the window not at the canvas's size
  // In the window manager's full-screen state (a borderless window made as
  // large as a display); the windowed place and size it had before, client
  // area in SDL's terms (saved 0: it began full screen).
  int fullScreen = 0;
  int saved = 0;
  SDL_Rect savedRect = {0, 0, 0, 0};
  // Drawn in a window of another program (platform/foreign_windows.h),
  // which the layer never maps, moves, sizes or decorates.
  int foreign = 0;
  // Set just before the layer destroys the window itself: errors the server
  // still reports for earlier requests on it are then no sign of someone
  // else destroying it.
  int closing = 0;
  DrawingHandover handover;  // the newest drawing from any thread
};

SdlWindow* SdlWindowOf(WindowRecord* window);
WindowRecord* WindowForSdlId(Uint32 id);

// The client area took a new size (0 x 0 while minimised).
void ResizeClient(WindowRecord* window, int width, int height);

// Applies the newest drawing and shows the canvas if it changed.
void PresentWindow(WindowRecord* window);
