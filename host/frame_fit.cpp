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

void PresentFitted(const ScreenFrame* screen, const FitRect& rect, int clientWidth, int clientHeight) {
  if (rect.width <= 0 || rect.height <= 0) return;
  // The bars: above and below across the whole width, then left and right.
  PaintBlack(0, 0, clientWidth, rect.y);
  PaintBlack(0, rect.y + rect.height, clientWidth, clientHeight - rect.y - rect.height);
  PaintBlack(0, rect.y, rect.x, rect.height);
  PaintBlack(rect.x + rect.width, rect.y, clientWidth - rect.x - rect.width, rect.height);
  StretchDIBits(g_hdc, rect.x, rect.y, rect.width, rect.height, 0, 0, kFrameWidth, kFrameHeight, screen->pixels,
                g_bitmapInfo, DIB_RGB_COLORS, SRCCOPY);
}
