#include "host/window_scale.h"

#include "host/host_state.h"
#include "raster/pixel_frames.h"

void ScaleWindowShape(int mode, int scale, DWORD style, DWORD exStyle, int* width, int* height) {
  if (mode != kDisplayWindowed && mode != kDisplayResizable) return;
  // An overlapped window always gets a caption, whether its style names
  // one or not; the system's own sums then give the outer size.
  if ((style & (WS_POPUP | WS_CHILD)) == 0) style |= WS_CAPTION;
  RECT rect = {0, 0, scale * kFrameWidth, scale * kFrameHeight};
  if (!AdjustWindowRectEx(&rect, style, FALSE, exStyle)) return;
  *width = rect.right - rect.left;
  *height = rect.bottom - rect.top;
}
