// Drawing into a window over SDL. Any thread may draw: the drawing goes into
// the window's drawing hand-over and the call returns. The user-interface thread
// applies the newest drawing to the client picture and shows it at the refresh.
#include <SDL.h>

#include "platform/backend.h"
#include "platform/sdl/sdl_window_data.h"
#include "platform/sdl/sdl_window_manager.h"

namespace {

// Refreshes with the window's size not the client area's before the
// display server is asked (about half a second).
constexpr int kMismatchesBeforeResync = 30;

}  // namespace

void BackendDraw(WindowRecord* window, const DibDraw& draw) {
  SdlWindow* data = SdlWindowOf(window);
  if (data != nullptr) PutDrawing(data->handover, draw);
}

void PresentWindow(WindowRecord* window) {
  SdlWindow* data = SdlWindowOf(window);
  if (data == nullptr) return;
  ClientPicture& picture = data->picture;
  // A drawing made for another client size than the client area has (a
  // frame drawn just before a switch to full screen or back) is out of
  // date: shown, it would leave its old picture in a corner of the new area.
  if (const DibDraw* draw = TakeDrawingInto(data->handover, &data->spare)) {
    if (draw->clientWidth == picture.width && draw->clientHeight == picture.height &&
        ApplyDrawing(&picture, *draw, &data->spare)) {
      data->dirty = 1;
    }
  }
  if (!data->dirty || picture.width == 0 || picture.height == 0) return;
  // While the window is still on its way to the client area's new size (a
  // switch to or from full screen, a window manager yet to answer) nothing
  // is shown: the first picture shown at a new size is one made for it.
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(data->window, &windowWidth, &windowHeight);
  if (windowWidth != picture.width || windowHeight != picture.height) {
    // SDL's own figure can be left behind when a window manager's last
    // answer changed nothing at the server: after half a second the
    // server's size decides, for SDL and for the client area.
    if (++data->sizeMismatches >= kMismatchesBeforeResync) {
      data->sizeMismatches = 0;
      int width = 0, height = 0;
      ServerClientSize(data->window, &width, &height);
      if (width == picture.width && height == picture.height) {
        SDL_SetWindowSize(data->window, width, height);
      } else if (width > 0 && height > 0) {
        ResizeClient(window, width, height);
      }
    }
    return;
  }
  data->sizeMismatches = 0;
  if (data->renderer != nullptr) {
    if (!DrawClientPicture(data->renderer, &picture, &data->textures)) return;
    SDL_RenderPresent(data->renderer);
  } else {
    SDL_Surface* surface = SDL_GetWindowSurface(data->window);
    if (surface == nullptr || !DrawClientPictureOnSurface(surface, &picture, &data->textures)) return;
    SDL_UpdateWindowSurface(data->window);
  }
  data->dirty = 0;
}
