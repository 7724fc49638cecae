// The displays as the system lists them (EnumDisplayMonitors), for
// --display N and for the scale a window can have.
#pragma once
#include "platform/win32.h"

struct DisplayFacts {
  HMONITOR monitor;
  RECT bounds;  // the whole display, in screen coordinates
  RECT work;    // the part windows may use
  int primary;  // 1 for the display windows open on by default
};

// Display n (0 the first): 1 with *display filled; 0 when there is no such,
// with *count set to how many there are; -1 when the displays cannot be
// listed (the last error says why).
int FindDisplay(int n, DisplayFacts* display, int* count);

// The display windows open on by default (the primary one, else the first):
// 1, or -1 as FindDisplay.
int FindPrimaryDisplay(DisplayFacts* display);
