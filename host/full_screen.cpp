#include "host/full_screen.h"

#include "host/host_state.h"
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
// twice the frame, centred on its display.
void SaveDefaultWindow(HWND hwnd) {
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
  int width = 0;
  int height = 0;
  const DWORD style = WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE;
  ScaleWindowShape(kDisplayResizable, 2, style, 0, &width, &height);
  const int x = (monitor.rcMonitor.left + monitor.rcMonitor.right - width) / 2;
  const int y = (monitor.rcMonitor.top + monitor.rcMonitor.bottom - height) / 2;
  g_windowStyle = LONG(style);
  g_windowExStyle = 0;
  g_windowRect = {x, y, x + width, y + height};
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
    if (!GetMonitorInfoA(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor)) return 1;
    const RECT& r = monitor.rcMonitor;
    SetWindowLongA(hwnd, GWL_STYLE, kFullScreenStyle);
    SetWindowLongA(hwnd, GWL_EXSTYLE, g_windowExStyle | LONG(WS_EX_TOPMOST));
    SetWindowPos(hwnd, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    g_fullScreen.store(1);
    return 1;
  }
  if (!g_windowSaved) SaveDefaultWindow(hwnd);
  SetWindowLongA(hwnd, GWL_STYLE, g_windowStyle);
  SetWindowLongA(hwnd, GWL_EXSTYLE, g_windowExStyle);
  const RECT& r = g_windowRect;
  SetWindowPos(hwnd, (g_windowExStyle & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_NOTOPMOST, r.left, r.top,
               r.right - r.left, r.bottom - r.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
  g_fullScreen.store(0);
  return 1;
}
