#include "host/full_screen.h"

#include "host/demo_options.h"
#include "host/display_choice.h"
#include "host/host_state.h"
#include "host/main_window.h"
#include "host/window_dpi.h"
#include "host/window_scale.h"
#include "raster/pixel_frames.h"

std::atomic<int> g_fullScreen{0};

namespace {

// The window's own shape, to come back to.
LONG g_windowStyle = 0;
LONG g_windowExStyle = 0;
RECT g_windowRect = {0, 0, 0, 0};
int g_windowSaved = 0;

constexpr LONG kFullScreenStyle = LONG(WS_POPUP | WS_VISIBLE);

}  // namespace

void BeginFullScreenState(HWND, int displayMode) {
  g_fullScreen.store(displayMode == kDisplayCovering);
  g_windowSaved = 0;
}

namespace {

// A window that began full screen comes back as a resizable window of
// twice the frame, centred on its display, with the caption an overlapped
// window has: SetWindowLongA takes the style as given, and without
// WS_CAPTION the system would draw no title bar.
void SaveDefaultWindow(HWND hwnd) {
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
  int width = 0;
  int height = 0;
  const DWORD style = kResizableStyle | WS_CAPTION | WS_VISIBLE;
  ScaleWindowShape(kDisplayResizable, 2, style, 0, &width, &height, EdgeDpiOfWindow(hwnd));
  const int x = (monitor.rcMonitor.left + monitor.rcMonitor.right - width) / 2;
  const int y = (monitor.rcMonitor.top + monitor.rcMonitor.bottom - height) / 2;
  g_windowStyle = LONG(style);
  g_windowExStyle = 0;
  g_windowRect = {x, y, x + width, y + height};
}

// The display --display names, else the one the window is on.
HMONITOR FullScreenMonitor(HWND hwnd) {
  DisplayFacts display;
  int count = 0;
  if (g_options.display >= 0 && FindDisplay(g_options.display, &display, &count) == 1) return display.monitor;
  return MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
}

}  // namespace

int ToggleFullScreen(HWND hwnd) {
  if (g_fullScreen.load() == 0) {
    g_windowStyle = GetWindowLongA(hwnd, GWL_STYLE);
    g_windowExStyle = GetWindowLongA(hwnd, GWL_EXSTYLE);
    GetWindowRect(hwnd, &g_windowRect);
    g_windowSaved = 1;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(FullScreenMonitor(hwnd), &monitor)) return 1;
    const RECT& r = monitor.rcMonitor;
    // The worker lays its frames out for full screen from here on: a frame
    // of the window's layout drawn while the window changes would be
    // drawn for the new size.
    g_fullScreen.store(1);
    SetWindowLongA(hwnd, GWL_STYLE, kFullScreenStyle);
    SetWindowLongA(hwnd, GWL_EXSTYLE, g_windowExStyle | LONG(WS_EX_TOPMOST));
    SetWindowPos(hwnd, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    return 1;
  }
  if (!g_windowSaved) SaveDefaultWindow(hwnd);
  g_fullScreen.store(0);
  SetWindowLongA(hwnd, GWL_STYLE, g_windowStyle);
  SetWindowLongA(hwnd, GWL_EXSTYLE, g_windowExStyle);
  const RECT& r = g_windowRect;
  SetWindowPos(hwnd, (g_windowExStyle & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_NOTOPMOST, r.left, r.top,
               r.right - r.left, r.bottom - r.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
  return 1;
}
