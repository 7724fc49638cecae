#include "host/saver_cover.h"

#include <cstdlib>

#include "host/main_window.h"
#include "host/present_frame.h"
#include "host/saver_window.h"
#include "host/system_reason.h"

namespace {

POINT g_pointerAtStart = {0, 0};
int g_ending = 0;

// The virtual screen's corner, which is the window's.
POINT g_origin = {0, 0};

void End(HWND hwnd) {
  if (g_ending) return;
  g_ending = 1;
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK CoverWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETCURSOR:
      SetCursor(nullptr);
      return TRUE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      End(hwnd);
      return 0;
    case WM_MOUSEMOVE: {
      // The system also says the pointer moved when a window appears
      // under it: only a real move away ends the screensaver.
      POINT now;
      if (GetCursorPos(&now) && (std::abs(now.x - g_pointerAtStart.x) > kSaverMoveSlack ||
                                 std::abs(now.y - g_pointerAtStart.y) > kSaverMoveSlack)) {
        End(hwnd);
      }
      return 0;
    }
    case WM_ACTIVATEAPP:
      if (!wParam) End(hwnd);
      break;
    case WM_SYSCOMMAND:
      // Not a second screensaver over this one.
      if ((wParam & 0xFFF0) == SC_SCREENSAVE) return 0;
      break;
    default:
      break;
  }
  return SaverWindowProc(hwnd, message, wParam, lParam);
}

BOOL CALLBACK NoteDisplay(HMONITOR monitor, HDC, LPRECT, LPARAM) {
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (g_frameAreaCount < kMaxFrameAreas && GetMonitorInfoW(monitor, &info)) {
    RECT& area = g_frameAreas[g_frameAreaCount++];
    area = info.rcMonitor;
    OffsetRect(&area, -g_origin.x, -g_origin.y);
  }
  return TRUE;
}

}  // namespace

HWND CreateSaverCover(HINSTANCE instance) {
  RegisterWindowClass(instance, CoverWindowProc);
  g_origin = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN)};
  const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  g_frameAreaCount = 0;
  EnumDisplayMonitors(nullptr, nullptr, NoteDisplay, 0);
  GetCursorPos(&g_pointerAtStart);
  // No button on the taskbar: it is no window to switch to.
  HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kWindowClass, kWindowTitle, WS_POPUP | WS_VISIBLE,
                                g_origin.x, g_origin.y, width, height, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) {
    ReportSystemFailure("the window", "cannot be created");
    return nullptr;
  }
  SetForegroundWindow(window);
  return window;
}
