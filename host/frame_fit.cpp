#include "host/frame_fit.h"

#include "host/host_state.h"
#include "host/pixel_format.h"

namespace {

// Black, for the bars: a whole frame, so that every drawing call reads a
// buffer of the size the bitmap description gives.
const ScreenFrame g_blackFrame = {};

void PaintBlack(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  StretchDIBits(g_hdc, x, y, width, height, 0, 0, kFrameWidth, kFrameHeight, g_blackFrame.pixels,
                g_bitmapInfo, DIB_RGB_COLORS, SRCCOPY);
}

FitRect Centred(int width, int height, int clientWidth, int clientHeight) {
  return {(clientWidth - width) / 2, (clientHeight - height) / 2, width, height};
}

}  // namespace

FitRect FitFrame(int fit, int clientWidth, int clientHeight) {
  if (clientWidth <= 0 || clientHeight <= 0) return {0, 0, 0, 0};
  if (fit == kFitInteger) {
    int byWidth = clientWidth / kFrameWidth;
    int byHeight = clientHeight / kFrameHeight;
    int n = byWidth < byHeight ? byWidth : byHeight;
    if (n >= 1) return Centred(n * kFrameWidth, n * kFrameHeight, clientWidth, clientHeight);
    fit = kFitAspect;
  }
  if (fit == kFitAspect) {
    // 64-bit: the products of large client sizes overflow 32 bits.
    if (int64_t(clientWidth) * kFrameHeight > int64_t(clientHeight) * kFrameWidth) {
      int width = int(int64_t(clientHeight) * kFrameWidth / kFrameHeight);
      return Centred(width, clientHeight, clientWidth, clientHeight);
    }
    int height = int(int64_t(clientWidth) * kFrameHeight / kFrameWidth);
    return Centred(clientWidth, height, clientWidth, clientHeight);
  }
  return {0, 0, clientWidth, clientHeight};
}

namespace {

// rect is within the area of that size at (x, y).
void PresentInArea(const ScreenFrame* screen, const FitRect& rect, int x, int y, int width, int height) {
  if (rect.width <= 0 || rect.height <= 0) return;
  // The bars: above and below across the whole width, then left and right.
  PaintBlack(x, y, width, rect.y);
  PaintBlack(x, y + rect.y + rect.height, width, height - rect.y - rect.height);
  PaintBlack(x, y + rect.y, rect.x, rect.height);
  PaintBlack(x + rect.x + rect.width, y + rect.y, width - rect.x - rect.width, rect.height);
  StretchDIBits(g_hdc, x + rect.x, y + rect.y, rect.width, rect.height, 0, 0, kFrameWidth, kFrameHeight,
                screen->pixels, g_bitmapInfo, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace

void PresentFitted(const ScreenFrame* screen, const FitRect& rect, int clientWidth, int clientHeight) {
  PresentInArea(screen, rect, 0, 0, clientWidth, clientHeight);
}

void PresentFittedInArea(const ScreenFrame* screen, int fit, int x, int y, int width, int height) {
  PresentInArea(screen, FitFrame(fit, width, height), x, y, width, height);
}
