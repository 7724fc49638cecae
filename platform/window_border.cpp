/*
 * Turns a window style into edge and title bar sizes and takes them off an outer size to get the
 * client size. PlaceWindowRecord reads the style from the record, so that must be set first.
 */
#include "platform/window_border.h"

#include <algorithm>

#include "platform/system_metrics.h"
#include "platform/window_registry.h"

DWORD EffectiveStyle(DWORD style) {
  if ((style & (WS_POPUP | WS_CHILD)) == 0) style |= WS_CAPTION;
  return style;
}

BorderInsets BorderInsetsForStyle(DWORD style) {
  // A sizing edge wins over the fixed edge a caption brings.
  int cx = 0, cy = 0;
  if (style & WS_THICKFRAME) {
    cx = MetricValue(SM_CXFRAME);
    cy = MetricValue(SM_CYFRAME);
  } else if (style & WS_DLGFRAME) {
    cx = MetricValue(SM_CXDLGFRAME);
    cy = MetricValue(SM_CYDLGFRAME);
  }
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; comparing with the whole mask keeps a style
  // with just one of them from gaining a title bar.
  int caption = (style & WS_CAPTION) == WS_CAPTION ? MetricValue(SM_CYCAPTION) : 0;
  return BorderInsets{cx, cy + caption, cx, cy};
}

void PlaceWindowRecord(WindowRecord* window, int x, int y, int width, int height) {
  window->x = x;
  window->y = y;
  window->width = width;
  window->height = height;
  BorderInsets border = BorderInsetsForStyle(window->style);
  window->clientWidth.store(std::max(0, width - border.left - border.right));
  window->clientHeight.store(std::max(0, height - border.top - border.bottom));
}
