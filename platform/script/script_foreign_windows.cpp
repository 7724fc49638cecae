// Windows of other programs on the scripted backend: the test says which
// numbers name windows and how large they are, and plays their owner,
// resizing and destroying them.
#include <map>

#include "platform/backend.h"
#include "platform/foreign_windows.h"
#include "platform/last_error.h"
#include "platform/script/script_backend.h"
#include "platform/script/script_state.h"
#include "platform/window_registry.h"

namespace {

struct ForeignSize {
  int width;
  int height;
};

// Keyed by the number a WindowRecord carries in its foreign field.
std::map<uint64_t, ForeignSize> g_foreignWindows;  // guarded by g_scriptLock
// 0 means there is no desktop window, and BackendDesktopWindow then sets an error.
uint64_t g_desktopWindow = 0;

}  // namespace

int BackendAdoptWindow(WindowRecord* window) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  // Only numbers the test has announced can be adopted; find keeps an unknown one from being added
  // here.
  auto found = g_foreignWindows.find(window->foreign);
  if (found == g_foreignWindows.end()) {
    SetLastErrorText(ERROR_INVALID_WINDOW_HANDLE, "no such window on this display");
    return 0;
  }
  window->clientWidth.store(found->second.width);
  window->clientHeight.store(found->second.height);
  return 1;
}

uint64_t BackendDesktopWindow() {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  if (g_desktopWindow == 0) SetLastErrorText(ERROR_DEVICE_NOT_AVAILABLE, "no desktop window");
  return g_desktopWindow;
}

// Sets the size that a later BackendAdoptWindow reads. A record already adopted keeps its old
// size; ScriptResizeForeignWindow updates that too.
void ScriptAddForeignWindow(uint64_t id, int width, int height) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_foreignWindows[id] = {width, height};
}

void ScriptSetDesktopWindow(uint64_t id) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_desktopWindow = id;
}

void ScriptResizeForeignWindow(uint64_t id, int width, int height) {
  {
    // Held for the table alone, since ScriptResizeClient below takes the same lock.
    std::lock_guard<std::mutex> lock(g_scriptLock);
    g_foreignWindows[id] = {width, height};
  }
  WindowRecord* foreign = FindForeignWindow(id);
  // Without a record only the table changes, and the new size is picked up when the window is
  // adopted.
  if (foreign == nullptr) return;
  foreign->clientWidth.store(width);
  foreign->clientHeight.store(height);
  // The child is drawn in the window itself.
  if (WindowRecord* child = ForeignChild(foreign)) {
    ScriptResizeClient(reinterpret_cast<HWND>(child->handle.load()), width, height);
  }
}

void ScriptDestroyForeignWindow(uint64_t id) {
  {
    std::lock_guard<std::mutex> lock(g_scriptLock);
    // Erased before the loss is reported, so an attempt to adopt this number from then on fails.
    g_foreignWindows.erase(id);
  }
  NoteForeignWindowGone(FindForeignWindow(id));
}

void ResetScriptForeignWindows() {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_foreignWindows.clear();
  g_desktopWindow = 0;
}
