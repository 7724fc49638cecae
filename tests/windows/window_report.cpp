// Reports the demo's window as the system holds it, for the tests of its
// shape: run in the same Wine session as the demo, it finds the window of
// class "demo" and prints one line
//
//   style 0x14c80000 exstyle 0x00000100 window 0 0 320 258 client 314 233 dpi 96 work 0 0 1024 768
//
// (the window's style and extended style, its outer rectangle on the
// screen, its client area's size, the DPI it is drawn for, and the work
// area of the display it is on), then a line
// more whenever any of it changes, until the window is gone. It waits up to
// 20 s for the window to appear.
//
//   lightsource-window-report [--place X Y [WIDTH HEIGHT]]
//
// --place first moves the window there (and gives it that outer size), as
// a user who drags it would.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

typedef UINT(WINAPI* DpiForWindow)(HWND);
typedef BOOL(WINAPI* SetAwareness)(HANDLE);

// A call the system may not have, looked up by name.
template <typename Function>
Function Lookup(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

std::string Describe(HWND window, DpiForWindow dpiForWindow) {
  RECT outer = {};
  RECT client = {};
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  char line[256];
  std::snprintf(line, sizeof line,
                "style 0x%08lx exstyle 0x%08lx window %ld %ld %ld %ld client %ld %ld dpi %u work %ld %ld %ld %ld\n",
                static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongW(window, GWL_EXSTYLE)), outer.left, outer.top,
                outer.right, outer.bottom, client.right - client.left, client.bottom - client.top,
                dpiForWindow != nullptr ? dpiForWindow(window) : 0u, work.left, work.top, work.right, work.bottom);
  return line;
}

void Print(const std::string& line) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), DWORD(line.size()), &written, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // Sizes as the demo sees them: it is per-monitor DPI aware.
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (auto set = Lookup<SetAwareness>(user32, "SetProcessDpiAwarenessContext")) {
    set(reinterpret_cast<HANDLE>(-4));  // per monitor, version 2
  }
  auto dpiForWindow = Lookup<DpiForWindow>(user32, "GetDpiForWindow");
  HWND window = nullptr;
  for (int tries = 0; tries < 2000 && window == nullptr; ++tries) {
    window = FindWindowW(L"demo", nullptr);
    if (window == nullptr) Sleep(10);
  }
  if (window == nullptr) {
    Print("no window\n");
    return 1;
  }
  if (argc >= 4 && std::string(argv[1]) == "--place") {
    const UINT keepSize = argc >= 6 ? 0 : SWP_NOSIZE;
    SetWindowPos(window, nullptr, std::atoi(argv[2]), std::atoi(argv[3]), argc >= 6 ? std::atoi(argv[4]) : 0,
                 argc >= 6 ? std::atoi(argv[5]) : 0, keepSize | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  std::string last;
  while (IsWindow(window)) {
    const std::string now = Describe(window, dpiForWindow);
    if (now != last) Print(now);
    last = now;
    Sleep(10);
  }
  return 0;
}
