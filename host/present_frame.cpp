#include "host/demo_options.h"
#include "host/direct_draw.h"
#include "host/frame_fit.h"
#include "host/full_screen.h"
#include "host/host_state.h"
#include "host/pixel_format.h"
#include "host/present_frame.h"

RECT g_frameAreas[kMaxFrameAreas] = {};
int g_frameAreaCount = 0;

void PresentFrame(const ScreenFrame* screen) {
  // Exclusive full screen goes through DirectDraw; a failed present ends
  // the effect loop after this frame, as Escape does.
  if (g_displayMode == kDisplayExclusive) {
    if (!PresentDirectDraw(screen->pixels)) g_running.store(0);
    return;
  }
  if (g_hdc == nullptr) return;
  if (g_displayMode == kDisplayWindowed && g_fullScreen.load() == 0) {
    if (g_options.scale > 1) {
      // The window's client area is the scaled frame exactly.
      const int width = g_options.scale * kFrameWidth;
      const int height = g_options.scale * kFrameHeight;
      PresentFitted(screen, {0, 0, width, height}, width, height);
      return;
    }
    SetDIBitsToDevice(g_hdc, 0, 0, kFrameWidth, kFrameHeight, 0, 0, 0, kFrameHeight,
                      screen->pixels, g_bitmapInfo, DIB_RGB_COLORS);
    return;
  }
  // The client rectangle is asked anew each frame, so a resize shows at once.
  RECT client = {0, 0, 0, 0};
  GetClientRect(g_hwnd, &client);
  // The fixed window made full screen keeps whole pixels: the largest whole
  // multiple, centred.
  const int fit = g_displayMode == kDisplayWindowed ? kFitInteger : g_options.fit;
  if (g_frameAreaCount > 0) {
    for (int i = 0; i < g_frameAreaCount; ++i) {
      const RECT& area = g_frameAreas[i];
      PresentFittedInArea(screen, fit, area.left, area.top, area.right - area.left, area.bottom - area.top);
    }
    return;
  }
  if (fit != kFitStretch) {
    PresentFitted(screen, FitFrame(fit, client.right, client.bottom), client.right, client.bottom);
    return;
  }
  StretchDIBits(g_hdc, 0, 0, client.right, client.bottom, 0, 0, kFrameWidth, kFrameHeight,
                screen->pixels, g_bitmapInfo, DIB_RGB_COLORS, SRCCOPY);
}
