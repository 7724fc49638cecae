#include "host/window_scale.h"

#include "host/host_state.h"
#include "raster/pixel_frames.h"

void ScaleWindowShape(int mode, int scale, int* width, int* height) {
  int frameX = 0;
  int frameY = 0;
  if (mode == kDisplayWindowed) {
    frameX = GetSystemMetrics(SM_CXDLGFRAME);
    frameY = GetSystemMetrics(SM_CYDLGFRAME);
  } else if (mode == kDisplayResizable) {
    frameX = GetSystemMetrics(SM_CXFRAME);
    frameY = GetSystemMetrics(SM_CYFRAME);
  } else {
    return;
  }
  *width = scale * kFrameWidth + 2 * frameX;
  *height = scale * kFrameHeight + GetSystemMetrics(SM_CYCAPTION) + 2 * frameY;
}
