// The windowed modes' --scale N: a window whose client area is exactly N
// times the frame, so that each frame pixel is an N x N block.
#pragma once

// The outer size for a client area of N times the frame in modes 0 and 1
// (other modes keep theirs), from the platform's frame and caption sizes.
void ScaleWindowShape(int mode, int scale, int* width, int* height);
