// What the shared part of the layer asks of a backend. Each backend library
// (platform/sdl, platform/script) implements every function here once.
#pragma once

#include "platform/dib_blit.h"
#include "platform/win32_decls.h"

struct WindowRecord;

// Window services, called on the user-interface thread. BackendCreateWindow
// makes the native window for a filled record (hidden) and returns 1, or 0
// when it cannot; BackendDestroyWindow undoes it.
int BackendCreateWindow(WindowRecord* window);
void BackendShowWindow(WindowRecord* window, int command);
void BackendDestroyWindow(WindowRecord* window);

// The primary screen in pixels.
void BackendScreenSize(int* width, int* height);

// Hands one drawing to the window's client area. Called from any thread; it
// must never wait for the user-interface thread. The pixels behind draw are
// only valid during the call.
void BackendDraw(WindowRecord* window, const DibDraw& draw);

// 1 when a thread may be created (the scripted backend can refuse).
int BackendAllowThread();
