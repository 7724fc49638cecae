// GetSystemMetrics: the sizes the layer's windows are built with. These are
// the one place that fixes them; they are the classic values of the
// platform's plain look, so outer window sizes computed from them give the
// client areas a program written for it expects.
//
//   SM_CXSCREEN, SM_CYSCREEN      the primary screen, from the backend
//   SM_CYCAPTION                  19  title bar (18) and the line below it
//   SM_CXBORDER, SM_CYBORDER       1  thin border
//   SM_CXDLGFRAME, SM_CYDLGFRAME   3  frame of a fixed-size captioned window
//   SM_CXFRAME, SM_CYFRAME         4  sizing frame of a resizable window
//   SM_CXICON ... SM_CYCURSOR     32  icon and cursor images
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
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: value = 32; break;
    default: value = 0; break;
  }
  return value;
}

int WINAPI GetSystemMetrics(int nIndex) {
  int value = MetricValue(nIndex);
  NoteCall("GetSystemMetrics", {nIndex, value});
  return value;
}
