#include "host/window_dpi.h"

#if defined(_WIN32)

#include <string>

namespace {

// Declared here: the system's headers, set for Vista, leave them out.
typedef HANDLE(WINAPI* GetThreadDpiAwarenessContextCall)();
typedef BOOL(WINAPI* AreDpiAwarenessContextsEqualCall)(HANDLE, HANDLE);
typedef UINT(WINAPI* GetDpiForWindowCall)(HWND);
typedef BOOL(WINAPI* AdjustWindowRectExForDpiCall)(RECT*, DWORD, BOOL, DWORD, UINT);
typedef HRESULT(WINAPI* GetDpiForMonitorCall)(HMONITOR, int, UINT*, UINT*);

// DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, and MDT_EFFECTIVE_DPI: the
// DPI the system scales a display's contents by, which is the one its
// windows' edges are drawn for.
const HANDLE kPerMonitorAwareV2 = reinterpret_cast<HANDLE>(-4);
constexpr int kEffectiveDpi = 0;

template <typename Call>
Call Lookup(HMODULE module, const char* name) {
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Call>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

HMODULE User32() { return GetModuleHandleW(L"user32.dll"); }

// Whether the system draws this thread's windows' edges for each display's
// own DPI: awareness version 2.
bool EdgesFollowDisplayDpi() {
  auto context = Lookup<GetThreadDpiAwarenessContextCall>(User32(), "GetThreadDpiAwarenessContext");
  auto equal = Lookup<AreDpiAwarenessContextsEqualCall>(User32(), "AreDpiAwarenessContextsEqual");
  return context != nullptr && equal != nullptr && equal(context(), kPerMonitorAwareV2);
}

}  // namespace

UINT EdgeDpiOfDisplay(HMONITOR monitor) {
  if (monitor == nullptr || !EdgesFollowDisplayDpi()) return 0;
  // From the system's own folder only, never a file of that name beside
  // the program.
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 0;
  HMODULE shcore = LoadLibraryW((std::wstring(folder, length) + L"\\shcore.dll").c_str());
  UINT dpi = 0;
  UINT dpiY = 0;
  auto forMonitor = Lookup<GetDpiForMonitorCall>(shcore, "GetDpiForMonitor");
  if (forMonitor == nullptr || forMonitor(monitor, kEffectiveDpi, &dpi, &dpiY) != S_OK) dpi = 0;
  if (shcore != nullptr) FreeLibrary(shcore);
  return dpi;
}

UINT EdgeDpiOfWindow(HWND hwnd) {
  if (!EdgesFollowDisplayDpi()) return 0;
  auto forWindow = Lookup<GetDpiForWindowCall>(User32(), "GetDpiForWindow");
  return forWindow != nullptr ? forWindow(hwnd) : 0;
}

BOOL AdjustWindowRectForDpi(RECT* rect, DWORD style, DWORD exStyle, UINT dpi) {
  auto forDpi = Lookup<AdjustWindowRectExForDpiCall>(User32(), "AdjustWindowRectExForDpi");
  if (dpi != 0 && forDpi != nullptr) return forDpi(rect, style, FALSE, exStyle, dpi);
  return AdjustWindowRectEx(rect, style, FALSE, exStyle);
}

#else

UINT EdgeDpiOfDisplay(HMONITOR) { return 0; }

UINT EdgeDpiOfWindow(HWND) { return 0; }

BOOL AdjustWindowRectForDpi(RECT* rect, DWORD style, DWORD exStyle, UINT) {
  return AdjustWindowRectEx(rect, style, FALSE, exStyle);
}

#endif
