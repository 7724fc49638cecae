// Showing a finished ScreenFrame in the main window.
#pragma once

#include "platform/win32.h"
#include "raster/pixel_frames.h"

// Through g_hdc as g_displayMode asks: 1:1 at the client origin in mode 0
// (cut by the client area), stretched over the client area in modes 1 and
// 2. Nothing is drawn without a device context. In mode 3 the frame goes
// to the full-screen surfaces instead, and a failed present clears g_running.
void PresentFrame(const ScreenFrame* screen);

// Parts of the client area that each show the whole frame, fitted as
// --fit says (a window over several displays shows it on each); with none
// listed the whole client area is the one part. Set before the worker
// starts.
constexpr int kMaxFrameAreas = 16;
extern RECT g_frameAreas[kMaxFrameAreas];
extern int g_frameAreaCount;
