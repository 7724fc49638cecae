// Alt+Enter and F11: the main window switches between its own shape and a
// borderless full screen over the display it is on, and back to exactly
// the style, place and size it had. All through the window calls, on the
// user-interface thread.
#pragma once
#include <atomic>

#include "platform/win32.h"

// 1 while the main window covers its display (from the start in mode 2).
// Written by the user-interface thread; the worker reads it to place the
// frame.
extern std::atomic<int> g_fullScreen;

// Sets g_fullScreen for the mode the window was made for; called once the
// window exists.
void BeginFullScreenState(HWND hwnd, int displayMode);

// Switches, and returns 1 (the key is taken).
int ToggleFullScreen(HWND hwnd);
