// The window calls: classes, creation with the platform's border sizes,
// showing, destruction, device contexts, the client rectangle, and the
// delivery of messages to window procedures.
#include <algorithm>
#include <cstring>

#include "platform/backend.h"
#include "platform/foreign_windows.h"
#include "platform/gdi_objects.h"
#include "platform/last_error.h"
#include "platform/window_border.h"
#include "platform/window_registry.h"
#include "platform/window_state.h"

namespace {

intptr_t Value(const void* handle) { return reinterpret_cast<intptr_t>(handle); }

HWND HandleOf(const WindowRecord* window) {
  return reinterpret_cast<HWND>(window->handle.load());
}

// Looks the handle up again on each call, so a message sent after the record was freed returns 0
// and runs no procedure.
LRESULT SendToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* window = FindWindowRecord(hwnd);
  return window != nullptr ? window->proc(hwnd, message, wParam, lParam) : 0;
}

void FillWindow(WindowRecord* window, const WNDCLASSA& windowClass, DWORD exStyle, LPCSTR title,
                DWORD style, int x, int y, int width, int height) {
  window->proc = windowClass.lpfnWndProc;
  window->style = EffectiveStyle(style);
  window->exStyle = exStyle;
  // Must follow the style assignment above: the client size is worked out from window->style, and
  // a claimed record starts with style 0, which has no border.
  PlaceWindowRecord(window, x, y, width, height);
  window->icon = windowClass.hIcon;
  window->cursor = windowClass.hCursor;
  window->background = BrushColour(windowClass.hbrBackground);
  if (title != nullptr) {
    // strncpy writes no terminator when the title fills the space, so the last byte is set by
    // hand. A title of 200 characters keeps its first 127.
    std::strncpy(window->title, title, kMaxTitle - 1);
    window->title[kMaxTitle - 1] = 0;
  }
}

}  // namespace

ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass) {
  ATOM atom = lpWndClass != nullptr ? AddWindowClass(*lpWndClass) : 0;
  NoteCall("RegisterClassA", {lpWndClass != nullptr ? intptr_t(lpWndClass->style) : 0, atom});
  return atom;
}

// The arguments are checked before a record is claimed, so the early failures have nothing to give
// back. Once the backend has been asked, a failure must free the record.
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName,
                            DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                            HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  (void)hMenu;
  (void)hInstance;
  (void)lpParam;
  NoteCall("CreateWindowExA", {intptr_t(dwExStyle), intptr_t(dwStyle), X, Y, nWidth, nHeight});
  // Top-level windows of a given size (CW_USEDEFAULT stands for a position
  // only), and the one child of a window of another program, which covers
  // it wholly whatever its place and size.
  const WNDCLASSA* windowClass = FindWindowClass(lpClassName);
  if (windowClass == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  WindowRecord* parent = FindWindowRecord(hWndParent);
  const bool child = (dwStyle & WS_CHILD) != 0;
  const bool foreignChild = child && parent != nullptr && parent->foreign != 0 && ForeignChild(parent) == nullptr;
  // Turns away a child of an ordinary or unknown window, a child where ForeignChild already finds
  // one, and a top-level window that names a parent or owner.
  if ((child || hWndParent != nullptr) && !foreignChild) {
    SetLastErrorText(ERROR_GEN_FAILURE, "not a kind of window this layer makes");
    return nullptr;
  }
  // The client size is computed from the outer size by subtraction, so both dimensions have to be
  // real numbers here. A foreign child is exempt because its size is replaced below.
  if (!child && (nWidth == CW_USEDEFAULT || nHeight == CW_USEDEFAULT)) {
    SetLastErrorText(ERROR_GEN_FAILURE, "not a kind of window this layer makes");
    return nullptr;
  }
  // Claiming does not mark the record as taken. It still counts as free until its handle is
  // stored, so no other claim may come in between.
  WindowRecord* window = ClaimWindowRecord();
  if (window == nullptr) {
    SetLastErrorText(ERROR_NOT_ENOUGH_MEMORY, "no room for another window");
    return nullptr;
  }
  // With a bare WS_CHILD style there is no border to take off, so a parent client area of 800 by
  // 600 gives the child a client area of 800 by 600 too.
  if (foreignChild) {
    X = Y = 0;
    nWidth = parent->clientWidth.load();
    nHeight = parent->clientHeight.load();
    window->parent = hWndParent;
  }
  FillWindow(window, *windowClass, dwExStyle, lpWindowName, dwStyle, X, Y, nWidth, nHeight);
  // Stored after the fields are filled, because this is what makes the record findable: another
  // thread that sees the handle also sees the procedure, style and sizes written before it.
  window->handle.store(NewHandleValue());
  // A backend that refuses sets the last error with its reason.
  if (!BackendCreateWindow(window)) {
    FreeWindowRecord(window);
    return nullptr;
  }
  if (window->style & WS_VISIBLE) {
    NoteShowCommand(window, SW_SHOW);
    BackendShowWindow(window, SW_SHOW);
  }
  return HandleOf(window);
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  NoteCall("ShowWindow", {Value(hWnd), nCmdShow});
  WindowRecord* window = FindWindowRecord(hWnd);
  if (window == nullptr) return FALSE;
  // The result is the state before this call, so it is read before the bit changes. Showing a
  // hidden window returns FALSE, and showing it again returns TRUE.
  BOOL wasVisible = (window->style & WS_VISIBLE) != 0;
  if (nCmdShow == SW_HIDE) {
    window->style &= ~DWORD(WS_VISIBLE);
  } else {
    // Every command other than SW_HIDE counts as visible in the style, those that minimise
    // included.
    window->style |= WS_VISIBLE;
  }
  NoteShowCommand(window, nCmdShow);
  BackendShowWindow(window, nCmdShow);
  return wasVisible;
}

// The order matters: mark the record, tell the procedure, end the children, release the backend's
// window, then free the record. The mark comes before WM_DESTROY so that a procedure calling
// DestroyWindow again from its handler gets FALSE instead of recursing.
BOOL WINAPI DestroyWindow(HWND hWnd) {
  NoteCall("DestroyWindow", {Value(hWnd)});
  WindowRecord* window = FindWindowRecord(hWnd);
  if (window == nullptr || window->destroying) return FALSE;
  // The window stays valid while its procedure handles WM_DESTROY; its
  // child hears of its own end after it.
  window->destroying = 1;
  window->proc(hWnd, WM_DESTROY, 0, 0);
  for (int i = 0; i < kMaxWindows; ++i) {
    WindowRecord* child = WindowRecordAt(i);
    // The handle test is needed because a freed record keeps its old parent value and would
    // otherwise match.
    if (child->handle.load() != 0 && child->parent == hWnd) DestroyWindow(HandleOf(child));
  }
  // Comes before the record is freed, since FreeWindowRecord clears the backend pointer.
  BackendDestroyWindow(window);
  FreeWindowRecord(window);
  return TRUE;
}

// A second call before a release returns the same handle, and one ReleaseDC then ends it for both
// callers. The next GetDC makes a new value.
HDC WINAPI GetDC(HWND hWnd) {
  WindowRecord* window = FindWindowRecord(hWnd);
  HDC hdc = nullptr;
  if (window != nullptr) {
    // One device context per window, held until released.
    if (window->deviceContext.load() == 0) window->deviceContext.store(NewHandleValue());
    hdc = reinterpret_cast<HDC>(window->deviceContext.load());
  }
  NoteCall("GetDC", {Value(hWnd), Value(hdc)});
  return hdc;
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
  WindowRecord* window = FindWindowRecord(hWnd);
  int released = 0;
  // Just the handle currently held by this window is accepted. Releasing it twice returns 1 and
  // then 0, as the stored value is 0 by then.
  if (window != nullptr && hDC != nullptr &&
      window->deviceContext.load() == reinterpret_cast<uintptr_t>(hDC)) {
    window->deviceContext.store(0);
    released = 1;
  }
  NoteCall("ReleaseDC", {Value(hWnd), Value(hDC), released});
  return released;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  WindowRecord* window = FindWindowRecord(hWnd);
  BOOL ok = window != nullptr && lpRect != nullptr;
  if (ok) {
    lpRect->left = 0;
    lpRect->top = 0;
    lpRect->right = window->clientWidth.load();
    lpRect->bottom = window->clientHeight.load();
  }
  NoteCall("GetClientRect", {Value(hWnd), ok ? lpRect->right : 0, ok ? lpRect->bottom : 0});
  return ok;
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
  if (lpMsg == nullptr) return 0;
  NoteCall("DispatchMessageA", {Value(lpMsg->hwnd), intptr_t(lpMsg->message), intptr_t(lpMsg->wParam)});
  // A message for a window that is gone is dropped.
  return SendToWindow(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

// Closing goes through a chain: Alt+F4 becomes WM_SYSCOMMAND with SC_CLOSE, that becomes WM_CLOSE,
// and that destroys the window. The first two steps go back through the window's own procedure, so
// a program can stop the close by handling either message itself.
LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  NoteCall("DefWindowProcA", {Value(hWnd), intptr_t(Msg), intptr_t(wParam)});
  switch (Msg) {
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 asks the window to close.
      if (wParam == VK_F4 && (uint32_t(lParam) & (1u << 29))) {
        SendToWindow(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked
      // off: 0xF063 still compares equal to SC_CLOSE, 0xF060.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendToWindow(hWnd, WM_CLOSE, 0, 0);
      return 0;
    default:
      return 0;
  }
}
