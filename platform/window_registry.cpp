/*
 * Keeps window classes and windows in two small fixed tables that are searched from the start. A
 * window's handle doubles as its in-use mark: ClaimWindowRecord returns a record whose handle is
 * 0, the caller fills it and stores a value from NewHandleValue, and FreeWindowRecord sets it back
 * to 0. Record pointers stay valid as memory, but a freed slot may later hold another window.
 */
#include "platform/window_registry.h"

#include <cstring>

namespace {

constexpr int kMaxClasses = 2;  // the main window's and the dialog's
constexpr size_t kMaxClassName = 64;

struct ClassRecord {
  int used = 0;
  WNDCLASSA windowClass = {};
  char name[kMaxClassName] = {};
};

// Classes are registered and looked up on the user-interface thread only.
ClassRecord g_classes[kMaxClasses];
WindowRecord g_windows[kMaxWindows];
std::atomic<uintptr_t> g_lastHandle{0x10000};

// Class names compare without regard to ASCII case, as the platform does.
int SameName(const char* a, const char* b) {
  // A shorter name ends in a 0 that differs from the other's letter, so the walk never runs past
  // either end.
  for (;; ++a, ++b) {
    char ca = (*a >= 'A' && *a <= 'Z') ? char(*a - 'A' + 'a') : *a;
    char cb = (*b >= 'A' && *b <= 'Z') ? char(*b - 'A' + 'a') : *b;
    if (ca != cb) return 0;
    if (ca == 0) return 1;
  }
}

}  // namespace

// fetch_add returns the value before the step, hence the second 16: the first result is 0x10010,
// the next 0x10020. Window and device context handles share this counter, so they never coincide.
uintptr_t NewHandleValue() {
  // Steps of 16 keep the values clear of small integers and of each other.
  return g_lastHandle.fetch_add(16, std::memory_order_relaxed) + 16;
}

ATOM AddWindowClass(const WNDCLASSA& windowClass) {
  if (windowClass.lpszClassName == nullptr || windowClass.lpfnWndProc == nullptr) return 0;
  // The limit leaves room for the terminator: 63 characters fit, 64 are refused, and the strcpy
  // below relies on it.
  if (std::strlen(windowClass.lpszClassName) >= kMaxClassName) return 0;
  if (FindWindowClass(windowClass.lpszClassName) != nullptr) return 0;
  for (int i = 0; i < kMaxClasses; ++i) {
    ClassRecord& record = g_classes[i];
    if (record.used) continue;
    record.used = 1;
    record.windowClass = windowClass;
    std::strcpy(record.name, windowClass.lpszClassName);
    // Points the copy at the record's own name, so the caller's string need not outlive the call.
    record.windowClass.lpszClassName = record.name;
    record.windowClass.lpszMenuName = nullptr;
    return static_cast<ATOM>(0xC000 + i);  // class atoms live above 0xC000
  }
  return 0;
}

const WNDCLASSA* FindWindowClass(LPCSTR name) {
  if (name == nullptr) return nullptr;
  for (const ClassRecord& record : g_classes) {
    if (record.used && SameName(record.name, name)) return &record.windowClass;
  }
  return nullptr;
}

WindowRecord* ClaimWindowRecord() {
  for (WindowRecord& window : g_windows) {
    // Both tests are needed: FreeWindowRecord clears the handle first and the backend pointer
    // last, so a record is not handed out again halfway through being freed.
    if (window.handle.load() == 0 && window.backend == nullptr) {
      window.deviceContext.store(0);
      window.clientWidth.store(0);
      window.clientHeight.store(0);
      window.proc = nullptr;
      window.style = window.exStyle = 0;
      window.x = window.y = window.width = window.height = 0;
      window.icon = nullptr;
      window.cursor = nullptr;
      window.background = 0;
      window.title[0] = 0;
      window.parent = nullptr;
      window.foreign = 0;
      window.foreignGone.store(0);
      window.destroying = 0;
      return &window;
    }
  }
  return nullptr;
}

void FreeWindowRecord(WindowRecord* window) {
  window->deviceContext.store(0);
  window->visible.store(0);
  window->iconic.store(0);
  window->handle.store(0);
  window->backend = nullptr;
}

WindowRecord* FindWindowRecord(HWND hwnd) {
  uintptr_t value = reinterpret_cast<uintptr_t>(hwnd);
  // Free records hold 0, so a null handle would otherwise match one of them.
  if (value == 0) return nullptr;
  for (WindowRecord& window : g_windows) {
    if (window.handle.load() == value) return &window;
  }
  return nullptr;
}

WindowRecord* FindWindowByDc(HDC hdc) {
  uintptr_t value = reinterpret_cast<uintptr_t>(hdc);
  if (value == 0) return nullptr;
  for (WindowRecord& window : g_windows) {
    if (window.deviceContext.load() == value && window.handle.load() != 0) return &window;
  }
  return nullptr;
}

WindowRecord* WindowRecordAt(int index) {
  if (index < 0 || index >= kMaxWindows) return nullptr;
  return &g_windows[index];
}

// Backend pointers are simply dropped, with no call to destroy the backend's windows. The handle
// counter keeps running, so handles from before the reset stay dead.
void ResetWindowRegistry() {
  for (ClassRecord& record : g_classes) record = ClassRecord{};
  for (WindowRecord& window : g_windows) FreeWindowRecord(&window);
}
