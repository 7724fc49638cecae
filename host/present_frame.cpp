#include "host/direct_draw.h"
#include "host/host_state.h"
#include "host/pixel_format.h"
#include "host/present_frame.h"

void PresentFrame(const ScreenFrame* screen) {
  // Exclusive full screen goes through DirectDraw; a failed present ends
  // the effect loop after this frame, as Escape does.
  if (g_displayMode == kDisplayExclusive) {
    if (!PresentDirectDraw(screen->pixels)) g_running.store(0);
    return;
  }
  if (g_hdc == nullptr) return;
  if (g_displayMode == kDisplayWindowed) {
    SetDIBitsToDevice(g_hdc, 0, 0, kFrameWidth, kFrameHeight, 0, 0, 0, kFrameHeight,
                      screen->pixels, g_bitmapInfo, DIB_RGB_COLORS);
    return;
  }
  // The client rectangle is asked anew each frame, so a resize shows at once.
  RECT client = {0, 0, 0, 0};
  GetClientRect(g_hwnd, &client);
  StretchDIBits(g_hdc, 0, 0, client.right, client.bottom, 0, 0, kFrameWidth, kFrameHeight,
                screen->pixels, g_bitmapInfo, DIB_RGB_COLORS, SRCCOPY);
}
