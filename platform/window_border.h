// The non-client part of a window, as the platform draws it: which frame
// and title bar a style implies, and so the client area inside an outer size.
#pragma once

#include "platform/win32_decls.h"

// The style a window really gets: an overlapped window (neither popup nor
// child) always has a caption.
DWORD EffectiveStyle(DWORD style);

struct FrameInsets {
  int left;
  int top;
  int right;
  int bottom;
};

// The frame of an effective style, measured with the system metrics.
FrameInsets FrameInsetsForStyle(DWORD style);
