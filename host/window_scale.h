// The windowed modes' --scale N: a window whose client area is exactly N
// times the frame, so that each frame pixel is an N x N block, as far as the
// display can hold such a window.
#pragma once

#include "platform/win32.h"

constexpr int kLargestScale = 16;

// The outer size for a client area of N times the frame in modes 0 and 1
// (other modes keep theirs) for a window of that style, as the system
// computes a window's edges and caption, drawn for dpi (host/window_dpi.h;
// 0: the system's metrics).
void ScaleWindowShape(int mode, int scale, DWORD style, DWORD exStyle, int* width, int* height, UINT dpi = 0);

// The largest scale (1 to kLargestScale) whose window of mode 0 or 1, its
// edges drawn for dpi, fits a usable area of that size; 0 when not even 1
// does.
int LargestFittingScale(int mode, int usableWidth, int usableHeight, UINT dpi = 0);

// The largest scale that sits comfortably there: a window that fits and a
// frame at most three quarters of the usable area's smaller side high; 1
// where only 1 fits, 0 where nothing does.
int ComfortableScale(int mode, int usableWidth, int usableHeight, UINT dpi = 0);
