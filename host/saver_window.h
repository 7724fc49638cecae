// The screensaver's windows: a child of the window its host hands it (the
// one xscreensaver or its settings program gives, the desktop's, the
// preview in the Windows settings), or a window of its own.
#pragma once

#include "platform/win32.h"

// A shown child covering the parent's client area, or null after one line
// naming why there is none.
HWND CreateSaverChild(HINSTANCE instance, HWND parent);

// A shown resizable window of its own, its client area twice the frame,
// whose keys reach the key table (Escape ends the effect); null after one
// line.
HWND CreateSaverWindow(HINSTANCE instance, int nCmdShow);

// Every saver window's procedure: the keys of its own window into the key
// table, the orderly end when it is destroyed; the rest is the system's.
LRESULT CALLBACK SaverWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
