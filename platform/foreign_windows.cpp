// The records that stand for windows of other programs, and GetDesktopWindow:
// the window the desktop itself is drawn on is one of them.
#include "platform/foreign_windows.h"

#include "platform/backend.h"
#include "platform/last_error.h"
#include "platform/message_queue.h"
#include "platform/window_registry.h"

namespace {

// Posted to a foreign window's record once its owner has destroyed it.
constexpr UINT kForeignWindowGone = 0xBF00;

HWND HandleOf(const WindowRecord* window) { return reinterpret_cast<HWND>(window->handle.load()); }

LRESULT CALLBACK ForeignWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kForeignWindowGone) {
    DestroyWindow(hwnd);
    return 0;
  }
  // WM_CLOSE (a stop signal closes every window) forgets the record, and
  // with it destroys the child; the foreign window itself is its owner's.
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

WindowRecord* FindForeignWindow(uint64_t id) {
  for (int i = 0; i < kMaxWindows; ++i) {
    WindowRecord* window = WindowRecordAt(i);
    if (window->handle.load() != 0 && window->foreign == id && id != 0) return window;
  }
  return nullptr;
}

WindowRecord* ForeignChild(const WindowRecord* foreign) {
  for (int i = 0; i < kMaxWindows; ++i) {
    WindowRecord* window = WindowRecordAt(i);
    if (window->handle.load() != 0 && window->parent == HandleOf(foreign)) return window;
  }
  return nullptr;
}

HWND AdoptForeignWindow(uint64_t id) {
  NoteCall("AdoptForeignWindow", {intptr_t(id)});
  if (WindowRecord* known = FindForeignWindow(id)) return HandleOf(known);
  if (id == 0) {
    SetLastErrorText(ERROR_INVALID_WINDOW_HANDLE, "window 0 is no window");
    return nullptr;
  }
  WindowRecord* window = ClaimWindowRecord();
  if (window == nullptr) {
    SetLastErrorText(ERROR_NOT_ENOUGH_MEMORY, "no room for another window");
    return nullptr;
  }
  window->proc = ForeignWindowProc;
  window->style = WS_VISIBLE;
  window->foreign = id;
  // The backend gives the client size, or says why there is no such window.
  if (!BackendAdoptWindow(window)) {
    window->foreign = 0;
    FreeWindowRecord(window);
    return nullptr;
  }
  window->width = window->clientWidth.load();
  window->height = window->clientHeight.load();
  window->visible.store(1);
  window->handle.store(NewHandleValue());
  return HandleOf(window);
}

void NoteForeignWindowGone(WindowRecord* window) {
  if (window == nullptr || window->foreign == 0 || window->foreignGone.exchange(1) != 0) return;
  QueueMessage(HandleOf(window), kForeignWindowGone, 0, 0);
}

HWND WINAPI GetDesktopWindow(void) {
  const uint64_t id = BackendDesktopWindow();
  HWND desktop = id != 0 ? AdoptForeignWindow(id) : nullptr;
  NoteCall("GetDesktopWindow", {reinterpret_cast<intptr_t>(desktop)});
  return desktop;
}
