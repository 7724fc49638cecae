// The program's one window, in the shape the DisplayMode asks for.
#pragma once

#include "platform/win32.h"

// The styles of the windowed modes' windows (0 and 1), to which the system
// adds the caption an overlapped window always has.
constexpr DWORD kWindowedStyle = WS_SYSMENU;
constexpr DWORD kResizableStyle = WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Registers the class "demo", creates and shows the window, takes its device
// context and clears KeyState. 1 when the window exists (g_hwnd, g_hdc set),
// 0 when it could not be created or the DisplayMode has no window here,
// after reporting which.
int CreateMainWindow(int nCmdShow, HINSTANCE hInstance);

extern const char kWindowTitle[];
