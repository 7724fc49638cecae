// Plays the Windows settings for the screensaver's tests: it makes the
// windows the settings would hand the screensaver and reports, line by
// line on standard output, what the screensaver did with them.
//
//   lightsource-saver-host --owner
//     A window for /c:HWND to own its dialog: "window N" (its handle in
//     decimal), then "owned: TITLE" once a window it owns appears, and
//     "owned window gone" when that window is gone again (then it ends).
//   lightsource-saver-host --preview SCREENSAVER WIDTH HEIGHT
//     A window with a client area of that size, whose handle it hands to
//     "SCREENSAVER /p N": "child: parent ok, client W x H" for the child
//     that appears in it (or what is wrong with it), then it destroys its
//     window and reports "ended: code C after M ms" for the screensaver.
//   lightsource-saver-host --in-process WIDTH HEIGHT PIXELS
//     The same window with the screensaver's own preview code run in this
//     process (Wine shows no preview child's pixels drawn from another
//     process): once the child has drawn for a while, its client area is
//     written to PIXELS as rows of 8-bit red, green and blue, top row first
//     ("captured W x H between A and B ms" gives the effect's clock before
//     and after), then the window is closed and "ended: code C" follows.
#include <windows.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/host_state.h"
#include "host/saver_start.h"

namespace {

void Print(const char* format, ...) {
  char line[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, DWORD(std::strlen(line)), &written, nullptr);
}

// A plain top-level window with a client area of that size, shown.
HWND MakeWindow(const wchar_t* title, int width, int height) {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  windowClass.lpszClassName = L"saver-host";
  RegisterClassW(&windowClass);
  RECT outer = {0, 0, width, height};
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  AdjustWindowRect(&outer, style, FALSE);
  return CreateWindowW(L"saver-host", title, style, 10, 10, outer.right - outer.left, outer.bottom - outer.top,
                       nullptr, nullptr, windowClass.hInstance, nullptr);
}

// Runs the window's messages for about ms milliseconds.
void Pump(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  while (int(end - GetTickCount()) > 0) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

HWND WaitForChild(HWND parent, DWORD limitMs) {
  const DWORD start = GetTickCount();
  HWND child = nullptr;
  while ((child = GetWindow(parent, GW_CHILD)) == nullptr && GetTickCount() - start < limitMs) Pump(10);
  return child;
}

void ReportChild(HWND parent, HWND child) {
  if (child == nullptr) {
    Print("child: none\n");
    return;
  }
  RECT client = {};
  GetClientRect(child, &client);
  const LONG style = GetWindowLongW(child, GWL_STYLE);
  Print("child: parent %s, %s, client %ld x %ld\n", GetParent(child) == parent ? "ok" : "wrong",
        (style & WS_CHILD) ? "WS_CHILD" : "not WS_CHILD", client.right, client.bottom);
}

struct OwnedSearch {
  HWND owner;
  HWND found;
};

BOOL CALLBACK NoteOwned(HWND window, LPARAM data) {
  OwnedSearch* search = reinterpret_cast<OwnedSearch*>(data);
  if (GetWindow(window, GW_OWNER) == search->owner && IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND OwnedWindow(HWND owner) {
  OwnedSearch search = {owner, nullptr};
  EnumWindows(NoteOwned, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int Owner() {
  HWND owner = MakeWindow(L"settings", 320, 200);
  Print("window %lu\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(owner)));
  HWND owned = nullptr;
  for (int i = 0; i < 3000 && owned == nullptr; ++i) {
    Pump(10);
    owned = OwnedWindow(owner);
  }
  if (owned == nullptr) {
    Print("owned: none\n");
    return 1;
  }
  wchar_t title[128] = {};
  GetWindowTextW(owned, title, 128);
  char utf8[256] = {};
  WideCharToMultiByte(CP_UTF8, 0, title, -1, utf8, sizeof utf8, nullptr, nullptr);
  Print("owned: %s\n", utf8);
  while (IsWindow(owned)) Pump(20);
  Print("owned window gone\n");
  return 0;
}

int Preview(const char* screensaver, int width, int height) {
  HWND parent = MakeWindow(L"preview", width, height);
  std::string command = std::string("\"") + screensaver + "\" /p " +
                        std::to_string(static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent)));
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    Print("cannot start %s\n", screensaver);
    return 1;
  }
  HWND child = WaitForChild(parent, 20000);
  ReportChild(parent, child);
  Pump(500);
  const DWORD destroyed = GetTickCount();
  DestroyWindow(parent);
  DWORD code = STILL_ACTIVE;
  while (WaitForSingleObject(process.hProcess, 10) == WAIT_TIMEOUT && GetTickCount() - destroyed < 10000) Pump(0);
  GetExitCodeProcess(process.hProcess, &code);
  Print("ended: code %lu after %lu ms\n", code, GetTickCount() - destroyed);
  return code == 0 ? 0 : 1;
}

struct Capture {
  HWND parent;
  int width;
  int height;
  const char* path;
};

// On a thread of its own while the preview's message loop runs.
DWORD WINAPI CaptureThenClose(LPVOID data) {
  const Capture& capture = *static_cast<Capture*>(data);
  HWND child = nullptr;
  for (int i = 0; i < 2000 && child == nullptr; ++i) {
    child = GetWindow(capture.parent, GW_CHILD);
    Sleep(10);
  }
  ReportChild(capture.parent, child);
  if (child != nullptr) {
    // A second of frames, with the worker's clock running.
    Sleep(1000);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = capture.width;
    info.bmiHeader.biHeight = -capture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(child);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const uint32_t before = ElapsedMs();
    BitBlt(memory, 0, 0, capture.width, capture.height, screen, 0, 0, SRCCOPY);
    const uint32_t after = ElapsedMs();
    GdiFlush();
    std::vector<unsigned char> rgb;
    const uint32_t* pixels = static_cast<const uint32_t*>(bits);
    for (int i = 0; i < capture.width * capture.height; ++i) {
      rgb.push_back(static_cast<unsigned char>(pixels[i] >> 16));
      rgb.push_back(static_cast<unsigned char>(pixels[i] >> 8));
      rgb.push_back(static_cast<unsigned char>(pixels[i]));
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(child, screen);
    FILE* out = std::fopen(capture.path, "wb");
    if (out != nullptr) {
      std::fwrite(rgb.data(), 1, rgb.size(), out);
      std::fclose(out);
    }
    Print("captured %d x %d between %lu and %lu ms\n", capture.width, capture.height,
          static_cast<unsigned long>(before), static_cast<unsigned long>(after));
  }
  PostMessageW(capture.parent, WM_CLOSE, 0, 0);
  return 0;
}

int InProcess(int width, int height, const char* path) {
  HWND parent = MakeWindow(L"preview", width, height);
  Capture capture = {parent, width, height, path};
  HANDLE thread = CreateThread(nullptr, 0, CaptureThenClose, &capture, 0, nullptr);
  UseSaverDefaults();
  const int code = RunSaverChildOf(GetModuleHandleW(nullptr), parent);
  WaitForSingleObject(thread, INFINITE);
  Print("ended: code %d\n", code);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--owner") return Owner();
  if (mode == "--preview" && argc == 5) return Preview(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  if (mode == "--in-process" && argc == 5) return InProcess(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
  Print("usage: lightsource-saver-host --owner | --preview SCREENSAVER W H | --in-process W H PIXELS\n");
  return 2;
}
