// The layer's window classes and windows. Handles are opaque numbers that
// are never reused, so a stale handle can never reach a newer window.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/win32_decls.h"

// Room for the main window and the driver dialog that start-up shows
// before it, or for a window of another program and the child drawn in it.
constexpr int kMaxWindows = 2;
constexpr int kMaxTitle = 128;

struct WindowRecord {
  // Read from any thread: the handle (0 while the record is free), the
  // device context handed out by GetDC (0 when none) and the client size.
  std::atomic<uintptr_t> handle{0};
  std::atomic<uintptr_t> deviceContext{0};
  std::atomic<int> clientWidth{0};
  std::atomic<int> clientHeight{0};
  // What IsWindowVisible and IsIconic report (platform/window_state.cpp).
  std::atomic<int> visible{0};
  std::atomic<int> iconic{0};

  // Written on the user-interface thread before anyone else sees the handle.
  WNDPROC proc = nullptr;
  DWORD style = 0;  // with the caption an overlapped window always gets
  DWORD exStyle = 0;
  int x = 0;        // outer position and size, as created
  int y = 0;
  int width = 0;
  int height = 0;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  uint32_t background = 0;  // 0x00RRGGBB of the class brush
  char title[kMaxTitle] = {};
  // A child window's parent (WS_CHILD); null for a top-level window.
  HWND parent = nullptr;
  // Not 0: the record stands for this window of another program, by the
  // display server's own number for it (platform/foreign_windows.h).
  uint64_t foreign = 0;
  std::atomic<int> foreignGone{0};  // its owner has destroyed it
  int destroying = 0;
  void* backend = nullptr;  // the backend's own data for this window
};

// A fresh handle value, never 0 and never repeated.
uintptr_t NewHandleValue();

// Classes: a copy of the record is kept. 0 when the name is taken or the
// table is full.
ATOM AddWindowClass(const WNDCLASSA& windowClass);
const WNDCLASSA* FindWindowClass(LPCSTR name);

// Windows: a free record (handle still 0) or null; FindWindowRecord and
// FindWindowByDc are safe from any thread.
WindowRecord* ClaimWindowRecord();
void FreeWindowRecord(WindowRecord* window);
WindowRecord* FindWindowRecord(HWND hwnd);
WindowRecord* FindWindowByDc(HDC hdc);
// The record in slot index (0 .. kMaxWindows-1), live or not.
WindowRecord* WindowRecordAt(int index);

// Forgets every class and window; only for the scripted backend's reset.
void ResetWindowRegistry();
