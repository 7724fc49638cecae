// How the frame fills a window's client area: the windowed scale and, in
// the stretched modes, the fit.
#pragma once
#include "raster/pixel_frames.h"

// The fits of --fit.
constexpr int kFitStretch = 0;  // the whole client area, whatever its shape
constexpr int kFitAspect = 1;   // the largest 4:3 rectangle, centred, black bars
constexpr int kFitInteger = 2;  // the largest whole multiple, centred on black

struct FitRect {
  int x, y, width, height;
};

// Where the frame goes in a client area of that size. A client too small
// for one whole multiple gets the aspect fit; an empty one an empty rect.
FitRect FitFrame(int fit, int clientWidth, int clientHeight);

// The frame into the window's device context: to rect, with the rest of
// the client area (clientWidth x clientHeight) painted black.
void PresentFitted(const ScreenFrame* screen, const FitRect& rect, int clientWidth, int clientHeight);

// The same within one area of the client area (one display's part of a
// window over several): the frame fitted to the area as fit says, the rest
// of the area black.
void PresentFittedInArea(const ScreenFrame* screen, int fit, int x, int y, int width, int height);
