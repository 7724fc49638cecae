#include "platform/window_border.h"

#include "platform/system_metrics.h"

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
  int caption = (style & WS_CAPTION) == WS_CAPTION ? MetricValue(SM_CYCAPTION) : 0;
  return BorderInsets{cx, cy + caption, cx, cy};
}
