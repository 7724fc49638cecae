/*
 * Creates a saver's child or standalone window and handles messages for both. Each creator needs
 * kWindowClass registered first. Key messages reach the shared g_keys and g_keyPresses tables only
 * once CreateSaverWindow has set g_takesKeys; otherwise they go on to DefWindowProcA. Destruction
 * starts RunDestroySequence.
 */
#include "host/saver_window.h"

#include "host/host_state.h"
#include "host/main_window.h"
#include "host/system_reason.h"
#include "host/window_proc.h"
#include "raster/pixel_frames.h"

namespace {

// Only a window of its own takes keys: a child shows a picture in its
// host's window, whose keys are the host's.
int g_takesKeys = 0;

}  // namespace

HWND CreateSaverChild(HINSTANCE instance, HWND parent) {
  RECT client = {0, 0, 0, 0};
  GetClientRect(parent, &client);
  // A client rectangle starts at 0, 0, so right and bottom are already its width and height.
  HWND child = CreateWindowExA(0, kWindowClass, kWindowTitle, WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                               client.bottom, parent, nullptr, instance, nullptr);
  if (child == nullptr) ReportSystemFailure("the window", "cannot be created");
  return child;
}

HWND CreateSaverWindow(HINSTANCE instance, int nCmdShow) {
  RECT outer = {0, 0, 2 * kFrameWidth, 2 * kFrameHeight};
  // Grows the 640 x 480 client area by the frame's edges, which can push left and top below zero;
  // hence the subtractions below.
  AdjustWindowRectEx(&outer, kResizableStyle, FALSE, 0);
  HWND window = CreateWindowExA(0, kWindowClass, kWindowTitle, kResizableStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance,
                                nullptr);
  if (window == nullptr) {
    ReportSystemFailure("the window", "cannot be created");
    return nullptr;
  }
  g_takesKeys = 1;
  ShowWindow(window, nCmdShow);
  return window;
}

LRESULT CALLBACK SaverWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (!g_takesKeys) break;
      g_keys[wParam & 0xFF].store(1);
      g_keyPresses[wParam & 0xFF].store(1);
      return 0;
    case WM_KEYUP:
      if (!g_takesKeys) break;
      // g_keyPresses stays set, so a key tapped and released between two looks at the tables is
      // still noted.
      g_keys[wParam & 0xFF].store(0);
      return 0;
    case WM_DESTROY:
      RunDestroySequence();
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
