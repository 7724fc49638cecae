// Exclusive full screen at 320 x 240 x 16 through DirectDraw, with a
// primary surface and one back buffer that are flipped.
#pragma once
#include <cstdint>

#include "platform/win32.h"

extern IDirectDraw* g_directDraw;
extern IDirectDraw2* g_directDraw2;
extern IDirectDrawSurface* g_primarySurface;
extern int32_t g_modeWidth;
extern int32_t g_modeHeight;

// Sets up exclusive full screen on the window with the chosen driver. 1
// when the mode and the flipping surfaces exist; 0 after one line on
// standard error naming the step that failed, with whatever was obtained
// left for ShutdownDirectDraw.
int InitDirectDraw(HWND window, int32_t width, int32_t height);

// On the worker, once per frame: the frame into the back buffer (copied,
// or converted for a 5-5-5 display), then the flip. 1 when the flip was
// requested, 0 on any failure, without a retry. The back buffer's
// reference count is the same afterwards as before.
int PresentDirectDraw(const uint16_t* frame);

// Releases exactly the objects that exist, in reverse order of creation;
// a second call does nothing.
void ShutdownDirectDraw();
