// The scripted backend's windows: each client area is a canvas in memory,
// drawn into at once by whichever thread draws.
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/key_messages.h"
#include "platform/last_error.h"
#include "platform/message_queue.h"
#include "platform/script/script_backend.h"
#include "platform/script/script_state.h"
#include "platform/window_registry.h"
#include "platform/window_state.h"

// Not recursive: a function that holds it must not call another that takes it, which is why
// several below call first and lock afterwards.
std::mutex g_scriptLock;
int g_scriptScreenWidth = 1024;
int g_scriptScreenHeight = 768;
int g_scriptFailWindow = 0;
int g_scriptFailThread = 0;
std::string g_scriptModuleFileName;
// Display 0 is the screen, so display n is entry n - 1 here.
std::vector<RECT> g_scriptDisplays;  // after the first, the screen
std::vector<std::pair<int, RECT>> g_scriptWorkAreas;  // where they are not the whole display

namespace {

// Null for a null window and for one without a canvas; callers that may meet either test the
// result.
ScriptWindow* ScriptWindowOf(WindowRecord* window) {
  return window != nullptr ? static_cast<ScriptWindow*>(window->backend) : nullptr;
}

}  // namespace

void SizeScriptCanvas(ScriptWindow* window, int width, int height) {
  window->width = width;
  window->height = height;
  // Fills the canvas anew, so what was drawn before is lost even when the size stays the same. A
  // size of 0 by 0 leaves it empty.
  window->canvas.assign(size_t(width) * size_t(height), window->background);
}

int BackendCreateWindow(WindowRecord* window) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  if (g_scriptFailWindow) {
    SetLastErrorText(ERROR_NOT_ENOUGH_MEMORY, "refused by the test");
    return 0;
  }
  ScriptWindow* data = new ScriptWindow;
  // Set before SizeScriptCanvas, which paints with it.
  data->background = window->background;
  SizeScriptCanvas(data, window->clientWidth.load(), window->clientHeight.load());
  // The window record holds the only pointer to the canvas; BackendDestroyWindow deletes it.
  window->backend = data;
  return 1;
}

// Showing changes nothing here: a canvas can be drawn into and read whether its window is shown or
// not.
void BackendShowWindow(WindowRecord*, int) {}

namespace {

// Where a window with no place asked for goes.
constexpr int kDefaultX = 40;
constexpr int kDefaultY = 30;

}  // namespace

void BackendWindowRect(WindowRecord* window, RECT* outer) {
  // Each coordinate falls back by itself, so a window may have a given x and the default y.
  outer->left = window->x == CW_USEDEFAULT ? kDefaultX : window->x;
  outer->top = window->y == CW_USEDEFAULT ? kDefaultY : window->y;
  outer->right = outer->left + window->width;
  outer->bottom = outer->top + window->height;
}

// The position is not used, as BackendWindowRect reads it from the record. The canvas takes the
// client size already stored there and starts again in the background colour.
void BackendPlaceWindow(WindowRecord* window, int, int) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  if (ScriptWindow* data = ScriptWindowOf(window)) {
    SizeScriptCanvas(data, window->clientWidth.load(), window->clientHeight.load());
  }
}

// The display that holds the window's centre; else the first.
int BackendWindowDisplay(WindowRecord* window, RECT* bounds) {
  RECT outer;
  BackendWindowRect(window, &outer);
  const int x = (outer.left + outer.right) / 2;
  const int y = (outer.top + outer.bottom) / 2;
  // Display numbers have no gaps, so the first one refused ends the search. The lock is not held
  // here because BackendDisplayBounds takes it. With a second display starting at x 1024, a window
  // at x 1000 that is 200 wide has its centre at 1100 and belongs to display 1.
  for (int display = 0; BackendDisplayBounds(display, bounds); ++display) {
    if (x >= bounds->left && x < bounds->right && y >= bounds->top && y < bounds->bottom) return display;
  }
  // The loop may have left the bounds of the last display in place, so those of the first are
  // fetched again.
  BackendDisplayBounds(0, bounds);
  return 0;
}

int BackendDisplayBounds(int display, RECT* bounds) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  if (display == 0) {
    *bounds = {0, 0, g_scriptScreenWidth, g_scriptScreenHeight};
    return 1;
  }
  // With two added displays, 1 and 2 are valid and 3 is refused.
  if (display < 0 || size_t(display) > g_scriptDisplays.size()) return 0;
  *bounds = g_scriptDisplays[size_t(display) - 1];
  return 1;
}

int BackendDisplayWorkArea(int display, RECT* work) {
  // Fills in the whole display first, which stands unless a work area was set for it.
  if (!BackendDisplayBounds(display, work)) return 0;
  std::lock_guard<std::mutex> lock(g_scriptLock);
  for (const auto& area : g_scriptWorkAreas) {
    // The search goes on to the end, so the area set last for a display wins.
    if (area.first == display) *work = area.second;
  }
  return 1;
}

void ScriptSetWorkArea(int display, int x, int y, int width, int height) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_scriptWorkAreas.push_back({display, {x, y, x + width, y + height}});
}

void ScriptAddDisplay(int x, int y, int width, int height) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_scriptDisplays.push_back({x, y, x + width, y + height});
}

void BackendDestroyWindow(WindowRecord* window) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  delete ScriptWindowOf(window);
  // Cleared so that later drawing finds no canvas and ScriptReset does not destroy the window
  // twice.
  window->backend = nullptr;
}

void BackendScreenSize(int* width, int* height) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  *width = g_scriptScreenWidth;
  *height = g_scriptScreenHeight;
}

void BackendDraw(WindowRecord* window, const DibDraw& draw) {
  // Held through the whole drawing, so that no resize on another thread can replace the pixels
  // underneath it.
  std::lock_guard<std::mutex> lock(g_scriptLock);
  ScriptWindow* data = ScriptWindowOf(window);
  if (data == nullptr) return;
  DrawDib(Canvas{data->canvas.data(), data->width, data->height}, draw);
}

int BackendAllowThread() {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  return !g_scriptFailThread;
}

void ScriptSetScreenSize(int width, int height) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_scriptScreenWidth = width;
  g_scriptScreenHeight = height;
}

void ScriptFailWindowCreation(int fail) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_scriptFailWindow = fail;
}

void ScriptFailThreadCreation(int fail) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_scriptFailThread = fail;
}

void ScriptPostKey(HWND hwnd, UINT virtualKey, int down, int altDown) {
  KeyEvent key = {};
  key.virtualKey = virtualKey;
  key.down = down;
  key.altDown = altDown;
  PostKeyMessage(hwnd, key);
}

void ScriptPostClose(HWND hwnd) { QueueMessage(hwnd, WM_CLOSE, 0, 0); }

void ScriptResizeClient(HWND hwnd, int width, int height) {
  WindowRecord* window = FindWindowRecord(hwnd);
  if (window == nullptr) return;
  std::lock_guard<std::mutex> lock(g_scriptLock);
  window->clientWidth.store(width);
  window->clientHeight.store(height);
  if (ScriptWindow* data = ScriptWindowOf(window)) SizeScriptCanvas(data, width, height);
}

void ScriptMinimizeWindow(HWND hwnd, int minimized) {
  WindowRecord* window = FindWindowRecord(hwnd);
  if (window == nullptr) return;
  std::lock_guard<std::mutex> lock(g_scriptLock);
  ScriptWindow* data = ScriptWindowOf(window);
  // Nothing happens when the state is already the one asked for. A second minimise would otherwise
  // save 0 by 0 as the size to come back to.
  if (data == nullptr || (window->iconic.load() != 0) == (minimized != 0)) return;
  if (minimized) {
    data->restoreWidth = window->clientWidth.load();
    data->restoreHeight = window->clientHeight.load();
  }
  // A client of 640 by 480 becomes 0 by 0 and later 640 by 480 again, but the canvas returns in
  // the background colour alone, without its old picture.
  const int width = minimized ? 0 : data->restoreWidth;
  const int height = minimized ? 0 : data->restoreHeight;
  window->clientWidth.store(width);
  window->clientHeight.store(height);
  SizeScriptCanvas(data, width, height);
  NoteWindowIconic(window, minimized);
}

std::vector<uint32_t> ScriptClientPixels(HWND hwnd, int* width, int* height) {
  WindowRecord* window = FindWindowRecord(hwnd);
  std::lock_guard<std::mutex> lock(g_scriptLock);
  ScriptWindow* data = ScriptWindowOf(window);
  *width = data != nullptr ? data->width : 0;
  *height = data != nullptr ? data->height : 0;
  // A copy taken under the lock, row after row without padding. An unknown window gives an empty
  // one and a size of 0 by 0.
  return data != nullptr ? data->canvas : std::vector<uint32_t>();
}



void ScriptReset() {
  // The canvases go before ResetWindowRegistry, while the records still point to them.
  for (int i = 0; i < kMaxWindows; ++i) {
    WindowRecord* window = WindowRecordAt(i);
    if (window->backend != nullptr) BackendDestroyWindow(window);
  }
  ResetWindowRegistry();
  ResetMessageQueue();
  ResetScriptCalls();
  ResetScriptDirectDraw();
  ResetScriptForeignWindows();
  // Locked only now, since BackendDestroyWindow and the script resets above take the lock
  // themselves.
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_scriptScreenWidth = 1024;
  g_scriptScreenHeight = 768;
  g_scriptFailWindow = 0;
  g_scriptFailThread = 0;
  g_scriptModuleFileName.clear();
  g_scriptDisplays.clear();
  g_scriptWorkAreas.clear();
}

void ScriptSetModuleFileName(const char* path) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_scriptModuleFileName = path;
}

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  DWORD result = 0;
  {
    std::lock_guard<std::mutex> lock(g_scriptLock);
    const std::string& name = g_scriptModuleFileName;
    // Only the program's own path is known, so a module handle gives 0, as does a name not yet
    // set.
    if (hModule == nullptr && lpFilename != nullptr && nSize > 0 && !name.empty()) {
      DWORD copied = DWORD(name.size()) < nSize ? DWORD(name.size()) : nSize - 1;
      std::memcpy(lpFilename, name.data(), copied);
      lpFilename[copied] = 0;
      // A path of 10 characters fits a buffer of 11 and returns 10. A buffer of 5 gets 4
      // characters and the closing zero and returns 5, the buffer's size, which tells the caller
      // the path was cut.
      result = DWORD(name.size()) < nSize ? copied : nSize;
    }
  }
  NoteCall("GetModuleFileNameA", {intptr_t(result)});
  return result;
}
