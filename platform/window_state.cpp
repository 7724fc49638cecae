/*
 * Keeps two flags per window record, visible and iconic: the Note functions write them, and the
 * Win32 queries look the record up by handle, read one flag and log the answer.
 */
#include "platform/window_state.h"

#include "platform/backend.h"

void NoteShowCommand(WindowRecord* window, int command) {
  switch (command) {
    case SW_HIDE:
      // iconic is left alone, so a window hidden while minimised still reports as minimised.
      window->visible.store(0);
      return;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      window->iconic.store(1);
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWMAXIMIZED:
    case SW_SHOWDEFAULT:
      window->iconic.store(0);
      break;
    default:
      break;
  }
  window->visible.store(1);
}

void NoteWindowIconic(WindowRecord* window, int iconic) { window->iconic.store(iconic != 0); }

BOOL WINAPI IsIconic(HWND hWnd) {
  WindowRecord* window = FindWindowRecord(hWnd);
  // A handle with no record answers FALSE.
  BOOL iconic = window != nullptr && window->iconic.load() != 0;
  NoteCall("IsIconic", {reinterpret_cast<intptr_t>(hWnd), iconic});
  return iconic;
}

BOOL WINAPI IsWindowVisible(HWND hWnd) {
  WindowRecord* window = FindWindowRecord(hWnd);
  BOOL visible = window != nullptr && window->visible.load() != 0;
  NoteCall("IsWindowVisible", {reinterpret_cast<intptr_t>(hWnd), visible});
  return visible;
}
