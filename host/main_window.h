// The program's one window, in the shape the DisplayMode asks for.
#pragma once

#include "platform/win32.h"

// Registers the class "demo", creates and shows the window, takes its device
// context and clears KeyState. 1 when the window exists (g_hwnd, g_hdc set),
// 0 when it could not be created or the DisplayMode has no window here,
// after reporting which.
int CreateMainWindow(int nCmdShow, HINSTANCE hInstance);

extern const char kWindowTitle[];
