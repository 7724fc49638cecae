// The window's styles, outer rectangle and display, and SetWindowPos: the
// calls a program makes to switch a window to full screen and back.
#include <algorithm>

#include "platform/backend.h"
#include "platform/monitor_handles.h"
#include "platform/window_border.h"
#include "platform/window_registry.h"

namespace {

intptr_t Value(const void* handle) { return reinterpret_cast<intptr_t>(handle); }

}  // namespace

// An unknown window or an index other than the two styles gives 0, which a caller cannot tell from
// a style of 0.
LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex) {
  WindowRecord* window = FindWindowRecord(hWnd);
  LONG value = 0;
  if (window != nullptr && nIndex == GWL_STYLE) value = LONG(window->style);
  if (window != nullptr && nIndex == GWL_EXSTYLE) value = LONG(window->exStyle);
  // The cast through DWORD stops sign extension: WS_POPUP is the top bit, so as a LONG the style
  // is negative and would widen to a different number where intptr_t has 64 bits.
  NoteCall("GetWindowLongA", {Value(hWnd), nIndex, intptr_t(DWORD(value))});
  return value;
}

// Only the stored style changes here; the client size follows at the next SetWindowPos. A new
// style of 0 is stored as WS_CAPTION, and WS_POPUP with WS_VISIBLE on a hidden window is stored as
// WS_POPUP alone.
LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
  WindowRecord* window = FindWindowRecord(hWnd);
  LONG old = 0;
  if (window != nullptr && nIndex == GWL_STYLE) {
    old = LONG(window->style);
    // Whether it is shown stays ShowWindow's business.
    window->style = (EffectiveStyle(DWORD(dwNewLong)) & ~DWORD(WS_VISIBLE)) | (window->style & WS_VISIBLE);
  } else if (window != nullptr && nIndex == GWL_EXSTYLE) {
    old = LONG(window->exStyle);
    window->exStyle = DWORD(dwNewLong);
  }
  NoteCall("SetWindowLongA", {Value(hWnd), nIndex, intptr_t(DWORD(dwNewLong)), intptr_t(DWORD(old))});
  return old;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
  WindowRecord* window = FindWindowRecord(hWnd);
  BOOL ok = window != nullptr && lpRect != nullptr;
  // Asks the backend, not the record: the record's x and y are the values last passed in, which
  // after creation may still be CW_USEDEFAULT.
  if (ok) BackendWindowRect(window, lpRect);
  NoteCall("GetWindowRect", {Value(hWnd), ok ? lpRect->left : 0, ok ? lpRect->top : 0,
                             ok ? lpRect->right : 0, ok ? lpRect->bottom : 0});
  return ok;
}

// Grows a client rectangle to the outer one, the reverse of PlaceWindowRecord for a style that
// already has its caption. With edges of 3 and a title bar of 20, (0, 0, 640, 480) becomes (-3,
// -23, 643, 483).
BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
  BOOL ok = lpRect != nullptr && !bMenu;  // no window of the layer has a menu
  if (ok) {
    // The style as given: a caption only where it asks for one.
    const BorderInsets border = BorderInsetsForStyle(dwStyle);
    lpRect->left -= border.left;
    lpRect->top -= border.top;
    lpRect->right += border.right;
    lpRect->bottom += border.bottom;
  }
  NoteCall("AdjustWindowRectEx", {intptr_t(dwStyle), intptr_t(dwExStyle), ok ? lpRect->right - lpRect->left : 0,
                                  ok ? lpRect->bottom - lpRect->top : 0});
  return ok;
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  NoteCall("SetWindowPos", {Value(hWnd), Value(hWndInsertAfter), X, Y, cx, cy});
  WindowRecord* window = FindWindowRecord(hWnd);
  if (window == nullptr) return FALSE;
  RECT outer;
  // Read first, so that a move without a size, or a size without a move, keeps the backend's
  // present values for the rest.
  BackendWindowRect(window, &outer);
  if (uFlags & SWP_NOMOVE) {
    X = outer.left;
    Y = outer.top;
  }
  if (uFlags & SWP_NOSIZE) {
    cx = outer.right - outer.left;
    cy = outer.bottom - outer.top;
  }
  // Just the two special values change the topmost bit; any other insert-after handle leaves it as
  // it was.
  if (!(uFlags & SWP_NOZORDER)) {
    if (hWndInsertAfter == HWND_TOPMOST) window->exStyle |= WS_EX_TOPMOST;
    if (hWndInsertAfter == HWND_NOTOPMOST) window->exStyle &= ~DWORD(WS_EX_TOPMOST);
  }
  // Uses the style as it stands now, so a style set earlier through SetWindowLongA takes effect on
  // the client size here. The record is updated before the backend is handed it.
  PlaceWindowRecord(window, X, Y, cx, cy);
  BackendPlaceWindow(window, X, Y);
  return TRUE;
}

HMONITOR WINAPI MonitorFromWindow(HWND hwnd, DWORD dwFlags) {
  (void)dwFlags;
  WindowRecord* window = FindWindowRecord(hwnd);
  RECT bounds;
  HMONITOR monitor = window != nullptr ? MonitorForDisplay(BackendWindowDisplay(window, &bounds)) : nullptr;
  NoteCall("MonitorFromWindow", {Value(hwnd), Value(monitor)});
  return monitor;
}

BOOL WINAPI GetMonitorInfoA(HMONITOR hMonitor, LPMONITORINFO lpmi) {
  BOOL ok = FALSE;
  RECT bounds;
  RECT work;
  const int display = DisplayOfMonitor(hMonitor);
  // The caller has to fill in cbSize beforehand; a smaller value fails and leaves the structure
  // untouched.
  if (hMonitor != nullptr && lpmi != nullptr && lpmi->cbSize >= sizeof(MONITORINFO) &&
      BackendDisplayBounds(display, &bounds)) {
    lpmi->rcMonitor = bounds;
    // Falls back to the whole display when the backend reports no work area.
    lpmi->rcWork = BackendDisplayWorkArea(display, &work) ? work : bounds;
    lpmi->dwFlags = display == 0 ? MONITORINFOF_PRIMARY : 0;
    ok = TRUE;
  }
  NoteCall("GetMonitorInfoA", {Value(hMonitor), ok});
  return ok;
}

BOOL WINAPI EnumDisplayMonitors(HDC hdc, const RECT* lprcClip, MONITORENUMPROC lpfnEnum, LPARAM dwData) {
  NoteCall("EnumDisplayMonitors", {Value(hdc), Value(lprcClip)});
  // Only the plain walk over all displays is supported, with no device context and no clip
  // rectangle.
  if (hdc != nullptr || lprcClip != nullptr || lpfnEnum == nullptr) return FALSE;
  RECT bounds;
  // Without a first display there are none: the backend has said why.
  if (!BackendDisplayBounds(0, &bounds)) return FALSE;
  // Displays are numbered from 0 without gaps, since the first index that has no bounds ends the
  // loop. The callback gets a pointer to the one local rectangle, which the next pass overwrites,
  // so it must copy what it wants to keep.
  for (int display = 0; BackendDisplayBounds(display, &bounds); ++display) {
    if (!lpfnEnum(MonitorForDisplay(display), nullptr, &bounds, dwData)) break;
  }
  return TRUE;
}
