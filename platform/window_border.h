// A window's border: the edge and title bar a style implies around the
// client area, and so the client size inside an outer size.
#pragma once

#include "platform/win32_decls.h"

// The style a window really gets: an overlapped window (neither popup nor
// child) always has a caption.
DWORD EffectiveStyle(DWORD style);

struct BorderInsets {
  int left;
  int top;
  int right;
  int bottom;
};

// The border of an effective style on each side, in the system metrics' pixels.
BorderInsets BorderInsetsForStyle(DWORD style);

struct WindowRecord;

// Gives the window its outer place and size, and the client size that its
// style leaves inside.
void PlaceWindowRecord(WindowRecord* window, int x, int y, int width, int height);
