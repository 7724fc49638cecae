/*
 * Works out outer window sizes from whole multiples of the frame and searches them for a scale
 * that fits. Both searches measure through ScaleWindowShape, so edges and caption count towards
 * the fit.
 */
#include "host/window_scale.h"

#include "host/host_state.h"
#include "host/main_window.h"
#include "host/window_dpi.h"
#include "raster/pixel_frames.h"

void ScaleWindowShape(int mode, int scale, DWORD style, DWORD exStyle, int* width, int* height, UINT dpi) {
  if (mode != kDisplayWindowed && mode != kDisplayResizable) return;
  // An overlapped window always gets a caption, whether its style names
  // one or not; the system's own sums then give the outer size.
  if ((style & (WS_POPUP | WS_CHILD)) == 0) style |= WS_CAPTION;
  RECT rect = {0, 0, scale * kFrameWidth, scale * kFrameHeight};
  // On failure the caller's width and height stay as they were.
  if (!AdjustWindowRectForDpi(&rect, style, exStyle, dpi)) return;
  *width = rect.right - rect.left;
  *height = rect.bottom - rect.top;
}

int LargestFittingScale(int mode, int usableWidth, int usableHeight, UINT dpi) {
  const DWORD style = mode == kDisplayResizable ? kResizableStyle : kWindowedStyle;
  int largest = 0;
  for (int scale = 1; scale <= kLargestScale; ++scale) {
    int width = 0, height = 0;
    ScaleWindowShape(mode, scale, style, 0, &width, &height, dpi);
    // Outer sizes grow with the scale, so the first misfit ends the search.
    if (width > usableWidth || height > usableHeight) break;
    largest = scale;
  }
  return largest;
}

int ComfortableScale(int mode, int usableWidth, int usableHeight, UINT dpi) {
  const int largest = LargestFittingScale(mode, usableWidth, usableHeight, dpi);
  const int smallerSide = usableWidth < usableHeight ? usableWidth : usableHeight;
  // Whole-number division rounds down: a smaller side of 1080 allows 810 rows, and the scale is
  // how many whole frame heights go into 810.
  int scale = smallerSide * 3 / 4 / kFrameHeight;
  if (scale > largest) scale = largest;
  if (scale < 1 && largest >= 1) scale = 1;
  return scale;
}
