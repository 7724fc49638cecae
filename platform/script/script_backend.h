// The scripted backend's controls, for tests. Behind the same functions as
// the real backend it keeps everything in memory: a test sets the clock,
// feeds keys and close requests, reads back what each drawing put into a
// window's client area, and sees every platform call in order.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32_decls.h"

struct ScriptCall {
  const char* name;  // the platform call, or "ThreadExit" when a created thread ends
  int onWorker;      // 1 when made on a thread CreateThread started
  int argCount;
  intptr_t args[6];  // as each call records them (see the call's NoteCall)
};

// A fresh layer: no classes, windows, messages, calls or hook; the clocks at
// 0; a 1024 x 768 screen; window, thread and timer creation allowed. No
// created thread may still be running.
void ScriptReset();

void ScriptSetScreenSize(int width, int height);
// Another display beside the first (whose size ScriptSetScreenSize sets).
void ScriptAddDisplay(int x, int y, int width, int height);
// The part of display number `display` that windows may use (the whole
// display unless set).
void ScriptSetWorkArea(int display, int x, int y, int width, int height);
// GetTickCount returns the queued readings in order, then the last one
// again and again. ScriptSetTick(t) is ScriptQueueTicks({t}).
void ScriptQueueTicks(const std::vector<DWORD>& readings);
void ScriptSetTick(DWORD tick);
// QueryPerformanceCounter likewise, at kScriptCounterFrequency ticks a
// second: the rate of the power-management timer that the system's counter
// runs on in some machines, and no round number, so that no conversion of
// its ticks comes out right by chance.
constexpr int64_t kScriptCounterFrequency = 3579545;
void ScriptQueueCounts(const std::vector<int64_t>& readings);
// CreateWaitableTimerExW gives no timer, as on a system without
// high-resolution timers.
void ScriptFailTimerCreation(int fail);

void ScriptFailWindowCreation(int fail);

// What GetModuleFileNameA reports as the program's file; empty (the reset's
// choice): not known.
void ScriptSetModuleFileName(const char* path);
void ScriptFailThreadCreation(int fail);

// Input as the real backend delivers it: key presses and releases become
// key messages (system-key messages with Alt), the close request WM_CLOSE.
void ScriptPostKey(HWND hwnd, UINT virtualKey, int down, int altDown);
void ScriptPostClose(HWND hwnd);

// The user gives the window a new client size (0 x 0: minimised).
void ScriptResizeClient(HWND hwnd, int width, int height);
// The user minimises the window (1: IsIconic is then TRUE and the client
// area 0 x 0) or restores it (0: the client size from before comes back).
void ScriptMinimizeWindow(HWND hwnd, int minimized);

// Windows of other programs (platform/foreign_windows.h): the number id
// names a window of that client size, until the test as its owner
// destroys it; its child follows a new size at once. The desktop's window
// is one of them (none unless set).
void ScriptAddForeignWindow(uint64_t id, int width, int height);
void ScriptSetDesktopWindow(uint64_t id);
void ScriptResizeForeignWindow(uint64_t id, int width, int height);
void ScriptDestroyForeignWindow(uint64_t id);

// The client area, 0x00RRGGBB, rows top to bottom; empty for no window.
std::vector<uint32_t> ScriptClientPixels(HWND hwnd, int* width, int* height);

std::vector<ScriptCall> ScriptCalls();

// ---- DirectDraw ----
// The drivers DirectDrawEnumerateA reports, one per display, the first the
// primary display's (null GUID); descriptions may repeat. The default is
// one, "Primary Display". fail: the enumeration itself fails.
void ScriptSetDrivers(const std::vector<std::string>& descriptions);
void ScriptFailDriverEnumeration(int fail);
// The surfaces' layout: bytes per row and colour masks (default 640 and
// 5-6-5).
void ScriptSetSurfaceLayout(int pitch, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
// The named DirectDraw call ("DirectDrawCreate", "SetCooperativeLevel",
// "QueryInterface", "SetDisplayMode", "CreateSurface", "GetAttachedSurface",
// "Lock", "Unlock", "Flip", "Restore", "DirectDrawEnumerateA") fails from
// its (after + 1)-th call on.
void ScriptRefuseDirectDrawCall(const std::string& name, int after = 0);
// Every surface is lost; restorable 0: Restore fails too (the window is
// not active), until ScriptActivateWindow.
void ScriptLoseSurfaces(int restorable);
void ScriptActivateWindow();
// The display the window took in full-screen use (-1: none now), and the
// flips: how many were shown, and the last one's memory and layout.
int ScriptTakenDisplay();
int ScriptFlipCount();
std::vector<uint8_t> ScriptLastFlipped();

// ---- the driver dialog ----
// What the user does once the dialog is up, in order. With no step left
// and the dialog still open, the user closes it with the close box.
enum ScriptDialogAction {
  kDialogClick,        // a row, by index
  kDialogDoubleClick,  // a row, by index
  kDialogOk,           // the "&Ok" button
  kDialogCancel,       // the "Abbruch" button
  kDialogEnter,
  kDialogEscape,
  kDialogCloseBox,
};
struct ScriptDialogStep {
  ScriptDialogAction action;
  int row = 0;
};
void ScriptSetDialogSteps(const std::vector<ScriptDialogStep>& steps);
// The dialog cannot be shown at all.
void ScriptFailDialog(int fail);
// How often a dialog was shown, and its rows as they stood after
// WM_INITDIALOG (texts in list order, with their item data).
int ScriptDialogCount();
std::vector<std::pair<std::string, intptr_t>> ScriptDialogRows();

// Called after each recorded call, on the thread that made it, with no
// lock of the backend held. Null removes it.
void ScriptSetCallHook(std::function<void(const ScriptCall&)> hook);
