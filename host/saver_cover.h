// The screensaver over the whole screen, on Windows (/s): one topmost popup
// over every display, the frame on each (as large as whole multiples allow,
// centred on black), no mouse pointer. A key, a click, the wheel, a mouse
// move of more than a few pixels or another program's window becoming
// active ends it.
#pragma once

#include "platform/win32.h"

// How far the pointer may move, in pixels along either axis, before the
// screensaver ends: a mouse on a desk jitters by a pixel or two.
constexpr int kSaverMoveSlack = 4;

// Registers the class with the cover's procedure, lists the displays as
// areas of the frame (host/present_frame.h) and creates the shown window;
// null after one line naming why there is none.
HWND CreateSaverCover(HINSTANCE instance);
