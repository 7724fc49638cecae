// Drawing into a window over SDL. Any thread may draw: the drawing goes into
// the window's drawing hand-over and the call returns. The user-interface thread
// applies the newest drawing to the client area and shows it at the refresh.
#include <SDL.h>

#include "platform/backend.h"
#include "platform/sdl/sdl_window_data.h"

void BackendDraw(WindowRecord* window, const DibDraw& draw) {
  SdlWindow* data = SdlWindowOf(window);
  if (data != nullptr) PutDrawing(data->handover, draw);
}

void PresentWindow(WindowRecord* window) {
  SdlWindow* data = SdlWindowOf(window);
  if (data == nullptr) return;
  Canvas canvas = {data->canvas.data(), data->canvasWidth, data->canvasHeight};
  // A drawing made for another client size than the canvas has (a frame
  // drawn just before a switch to full screen or back) is out of date:
  // shown, it would leave its old picture in a corner of the new area.
  if (const DibDraw* draw = TakeDrawing(data->handover)) {
    if (draw->clientWidth == canvas.width && draw->clientHeight == canvas.height) {
      DrawDib(canvas, *draw);
      data->dirty = 1;
    }
  }
  if (!data->dirty || canvas.width == 0 || canvas.height == 0) return;
  // While the window is still on its way to the client area's new size (a
  // switch to or from full screen, a window manager yet to answer) nothing
  // is shown: the first picture shown at a new size is one made for it.
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(data->window, &windowWidth, &windowHeight);
  if (windowWidth != canvas.width || windowHeight != canvas.height) return;
  if (data->texture == nullptr || data->textureWidth != canvas.width ||
      data->textureHeight != canvas.height) {
    if (data->texture != nullptr) SDL_DestroyTexture(data->texture);
    data->texture = SDL_CreateTexture(data->renderer, SDL_PIXELFORMAT_RGB888,
                                      SDL_TEXTUREACCESS_STREAMING, canvas.width, canvas.height);
    data->textureWidth = canvas.width;
    data->textureHeight = canvas.height;
    if (data->texture == nullptr) return;
  }
  SDL_UpdateTexture(data->texture, nullptr, canvas.pixels, canvas.width * 4);
  SDL_RenderClear(data->renderer);
  SDL_RenderCopy(data->renderer, data->texture, nullptr, nullptr);
  SDL_RenderPresent(data->renderer);
  data->dirty = 0;
}
