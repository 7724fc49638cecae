// GetSystemMetrics: the sizes the layer's windows are built with, fixed here
// and nowhere else. They are the sizes of the platform's plain window look
// (no themes, no scaling), the look the host's window arithmetic assumes:
// the host asks for these sizes, adds them to the 320 x 240 frame for the
// outer size, and the layer takes the same sizes off again for the client
// area, so mode 0's 320 x 258 window has a 314 x 233 client area and mode
// 1's 328 x 266 window a 320 x 239 one.
//
//   SM_CXSCREEN, SM_CYSCREEN      the primary screen, from the backend
//   SM_CYCAPTION                  19  title bar (18) and the line below it
//   SM_CXBORDER, SM_CYBORDER       1  thin border
//   SM_CXDLGFRAME, SM_CYDLGFRAME   3  frame of a fixed-size captioned window
//   SM_CXFRAME, SM_CYFRAME         4  sizing frame of a resizable window
//   anything else                  0
#include "platform/system_metrics.h"

#include "platform/backend.h"

int MetricValue(int nIndex) {
  int value = 0;
  switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      int width = 0, height = 0;
      BackendScreenSize(&width, &height);
      value = nIndex == SM_CXSCREEN ? width : height;
      break;
    }
    case SM_CYCAPTION: value = 19; break;
    case SM_CXBORDER:
    case SM_CYBORDER: value = 1; break;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: value = 3; break;
    case SM_CXFRAME:
    case SM_CYFRAME: value = 4; break;
    default: value = 0; break;
  }
  return value;
}

int WINAPI GetSystemMetrics(int nIndex) {
  int value = MetricValue(nIndex);
  NoteCall("GetSystemMetrics", {nIndex, value});
  return value;
}
