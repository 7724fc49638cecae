#include "host/main_window.h"

#include "host/demo_options.h"
#include "host/display_choice.h"
#include "host/full_screen.h"
#include "host/host_state.h"
#include "host/startup_failure.h"
#include "host/system_reason.h"
#include "host/window_proc.h"
#include "host/window_dpi.h"
#include "host/window_scale.h"
#include "raster/pixel_frames.h"

const char kWindowTitle[] = "Zinnober Lightsource Logo";
const char kWindowClass[] = "demo";

namespace {

constexpr int kIconResource = 101;
constexpr int kCursorResource = 102;  // entirely transparent: no pointer over the window

struct WindowShape {
  DWORD exStyle;
  DWORD style;
  int x, y, width, height;  // outer size, frame and title bar included
};

// 0 when the mode has no window shape here.
int ShapeForMode(int32_t mode, WindowShape* shape) {
  // Both metrics are asked in every mode, in this order.
  int border = GetSystemMetrics(SM_CYBORDER);
  int caption = GetSystemMetrics(SM_CYCAPTION);
  int height = kFrameHeight - border + caption;
  switch (mode) {
    case kDisplayWindowed:
      *shape = {0, kWindowedStyle, CW_USEDEFAULT, CW_USEDEFAULT, kFrameWidth, height};
      return 1;
    case kDisplayResizable: {
      int frameX = GetSystemMetrics(SM_CXFRAME);
      int frameY = GetSystemMetrics(SM_CYFRAME);
      *shape = {0, kResizableStyle, CW_USEDEFAULT, CW_USEDEFAULT, kFrameWidth + 2 * frameX,
                height + 2 * frameY};
      return 1;
    }
    case kDisplayCovering:
    case kDisplayExclusive: {
      // The window DirectDraw then takes into exclusive use.
      int screenX = GetSystemMetrics(SM_CXSCREEN);
      int screenY = GetSystemMetrics(SM_CYSCREEN);
      *shape = {WS_EX_TOPMOST, DWORD(WS_POPUP), 0, 0, screenX, screenY};
      return 1;
    }
    default:
      // Other values mean nothing.
      return 0;
  }
}

}  // namespace

void RegisterWindowClass(HINSTANCE instance, WNDPROC proc) {
  WNDCLASSA windowClass = {};
  windowClass.style = CS_BYTEALIGNCLIENT;
  windowClass.lpfnWndProc = proc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kIconResource));
  windowClass.hCursor = LoadCursorA(instance, MAKEINTRESOURCEA(kCursorResource));
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kWindowClass;
  RegisterClassA(&windowClass);
}

int CreateMainWindow(int nCmdShow, HINSTANCE hInstance) {
  RegisterWindowClass(hInstance, MainWindowProc);

  WindowShape shape;
  if (!ShapeForMode(g_displayMode, &shape)) {
    ReportStartupFailure("the display mode", "not supported");
    return 0;
  }
  // A scaled window's edges as they are drawn on the display it opens on.
  UINT edgeDpi = 0;
  if (g_options.scale >= 1) {
    DisplayFacts primary;
    if (FindPrimaryDisplay(&primary) == 1) edgeDpi = EdgeDpiOfDisplay(primary.monitor);
    ScaleWindowShape(g_displayMode, g_options.scale, shape.style, shape.exStyle, &shape.width, &shape.height,
                     edgeDpi);
  }
  if (g_options.display >= 0 && g_displayMode >= kDisplayCovering) {
    // The full-screen modes cover the display asked for (start-up has
    // made sure it is there).
    DisplayFacts display;
    int count = 0;
    if (FindDisplay(g_options.display, &display, &count) == 1) {
      shape.x = display.bounds.left;
      shape.y = display.bounds.top;
      shape.width = display.bounds.right - display.bounds.left;
      shape.height = display.bounds.bottom - display.bounds.top;
    }
  }
  g_hwnd = CreateWindowExA(shape.exStyle, kWindowClass, kWindowTitle, shape.style, shape.x, shape.y,
                           shape.width, shape.height, nullptr, nullptr, hInstance, nullptr);
  if (g_hwnd == nullptr) {
    // With the system's reason: where there is no display, that says so.
    ReportSystemFailure("the main window", "cannot be created");
    return 0;
  }
  if (g_options.scale >= 1 && EdgeDpiOfWindow(g_hwnd) != edgeDpi) {
    // It went to a display of another DPI: its edges there take a size of
    // their own, and the client area keeps its N times the frame.
    ScaleWindowShape(g_displayMode, g_options.scale, shape.style, shape.exStyle, &shape.width, &shape.height,
                     EdgeDpiOfWindow(g_hwnd));
    SetWindowPos(g_hwnd, nullptr, 0, 0, shape.width, shape.height, SWP_NOMOVE | SWP_NOZORDER);
  }
  ShowWindow(g_hwnd, nCmdShow);
  BeginFullScreenState(g_hwnd, g_displayMode);
  g_hdc = GetDC(g_hwnd);
  for (std::atomic<uint8_t>& key : g_keys) key.store(0);
  for (std::atomic<uint8_t>& press : g_keyPresses) press.store(0);
  return 1;
}
