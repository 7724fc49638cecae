// The DPI a window's title bar and frame are drawn for, so that a window
// sized for a client area of N times the frame gets exactly that.
//
// The program is per-monitor DPI aware (its manifest): its sizes are
// physical pixels on every display. With awareness version 2 (Windows 10,
// version 1703, on) the system also draws each window's edges for the DPI
// of the display the window is on, which may differ from the DPI the
// system's own metrics are for; the outer size then has to be worked out
// for that DPI. Everywhere else (older systems, other systems) the edges
// follow the system's metrics, and the DPI here is 0, which stands for
// them. The calls that tell are looked up when needed, as the program runs
// from Vista on.
#pragma once

#include "platform/win32.h"

// The DPI a window on that display has its edges drawn for; 0: the
// system's metrics.
UINT EdgeDpiOfDisplay(HMONITOR monitor);

// The same for a window as it is now.
UINT EdgeDpiOfWindow(HWND hwnd);

// AdjustWindowRectEx (no menu) for edges drawn for dpi (0: the system's
// metrics); nonzero on success.
BOOL AdjustWindowRectForDpi(RECT* rect, DWORD style, DWORD exStyle, UINT dpi);
