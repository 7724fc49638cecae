// The windowed modes' --scale N: a window whose client area is exactly N
// times the frame, so that each frame pixel is an N x N block.
#pragma once

#include "platform/win32.h"

// The outer size for a client area of N times the frame in modes 0 and 1
// (other modes keep theirs) for a window of that style, as the system
// computes a window's edges and caption.
void ScaleWindowShape(int mode, int scale, DWORD style, DWORD exStyle, int* width, int* height);
