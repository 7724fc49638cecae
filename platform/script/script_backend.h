// The scripted backend's controls, for tests. Behind the same functions as
// the real backend it keeps everything in memory: a test sets the clock,
// feeds keys and close requests, reads back what each drawing put into a
// window's client area, and sees every platform call in order.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/win32_decls.h"

struct ScriptCall {
  const char* name;  // the platform call, or "ThreadExit" when a created thread ends
  int onWorker;      // 1 when made on a thread CreateThread started
  int argCount;
  intptr_t args[6];  // as each call records them (see the call's NoteCall)
};

// A fresh layer: no classes, windows, messages, calls or hook; the clock at
// 0; a 1024 x 768 screen; window and thread creation allowed. No created
// thread may still be running.
void ScriptReset();

void ScriptSetScreenSize(int width, int height);
// Another display beside the first (whose size ScriptSetScreenSize sets).
void ScriptAddDisplay(int x, int y, int width, int height);
// GetTickCount returns the queued readings in order, then the last one
// again and again. ScriptSetTick(t) is ScriptQueueTicks({t}).
void ScriptQueueTicks(const std::vector<DWORD>& readings);
void ScriptSetTick(DWORD tick);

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

// The client area, 0x00RRGGBB, rows top to bottom; empty for no window.
std::vector<uint32_t> ScriptClientPixels(HWND hwnd, int* width, int* height);

std::vector<ScriptCall> ScriptCalls();

// Called after each recorded call, on the thread that made it, with no
// lock of the backend held. Null removes it.
void ScriptSetCallHook(std::function<void(const ScriptCall&)> hook);
