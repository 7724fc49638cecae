// The program's one window, in the shape the DisplayMode asks for.
#pragma once

#include "platform/win32.h"

// The styles of the windowed modes' windows (0 and 1), to which the system
// adds the caption an overlapped window always has.
constexpr DWORD kWindowedStyle = WS_SYSMENU;
constexpr DWORD kResizableStyle = WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Registers the window class, creates and shows the window, takes its device
// context and clears KeyState. 1 when the window exists (g_hwnd, g_hdc set),
// 0 when it could not be created or the DisplayMode has no window here,
// after reporting which.
int CreateMainWindow(int nCmdShow, HINSTANCE hInstance);

extern const char kWindowTitle[];

// The class of every window the program makes, "demo".
extern const char kWindowClass[];

// Registers kWindowClass with the program's icon, its invisible cursor, the
// black background and the given procedure. Once per program: a failed
// registration shows itself as a failed creation.
void RegisterWindowClass(HINSTANCE instance, WNDPROC proc);
