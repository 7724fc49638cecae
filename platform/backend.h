// What the shared part of the layer asks of a backend. Each backend library
// (platform/sdl, platform/script) implements every function here once, and
// the Win32 calls that are wholly its own: the clocks (GetTickCount,
// QueryPerformanceCounter, QueryPerformanceFrequency) and GetMessageA;
// the call-record hook at the end only the scripted backend implements.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "platform/dib_blit.h"
#include "platform/win32_decls.h"

struct WindowRecord;

// Window services, called on the user-interface thread. BackendCreateWindow
// makes the native window for a filled record (hidden) and returns 1, or 0
// when it cannot; BackendDestroyWindow undoes it.
int BackendCreateWindow(WindowRecord* window);
void BackendShowWindow(WindowRecord* window, int command);
void BackendDestroyWindow(WindowRecord* window);
// The window's outer rectangle on the screen, and its new place: the
// record's style, exStyle and client size are already the new ones.
void BackendWindowRect(WindowRecord* window, RECT* outer);
void BackendPlaceWindow(WindowRecord* window, int outerX, int outerY);
// The bounds of the display the window is mostly on, and that display's
// number (0 for the first).
int BackendWindowDisplay(WindowRecord* window, RECT* bounds);
// The bounds of display number `display`: 1, or 0 when there is no such
// (with the last error set when no display can be reached at all). The
// work area is the part of them windows may use.
int BackendDisplayBounds(int display, RECT* bounds);
int BackendDisplayWorkArea(int display, RECT* work);

// Windows of other programs (platform/foreign_windows.h). BackendAdoptWindow
// sets the client size of the record for the window numbered
// window->foreign and returns 1, or 0 with the last error set when there is
// no such window (or no display to have it). BackendDesktopWindow: the
// number of the window the desktop is drawn on; 0 with the last error set
// when there is none.
int BackendAdoptWindow(WindowRecord* window);
uint64_t BackendDesktopWindow();

// The primary screen in pixels.
void BackendScreenSize(int* width, int* height);

// Hands one drawing to the window's client area. Called from any thread; it
// must never wait for the user-interface thread. The pixels behind draw are
// only valid during the call.
void BackendDraw(WindowRecord* window, const DibDraw& draw);

// 1 when a thread may be created (the scripted backend can refuse).
int BackendAllowThread();
// 1 when a waitable timer may be created (the scripted backend can refuse,
// as a system without high-resolution timers does).
int BackendAllowTimer();

struct DialogRecord;
struct SurfaceLayout;

// The driver dialog, on the user-interface thread: make its window, call
// StartDialog, deliver the user's actions (platform/dialog_calls.h) until
// dialog->ended, then take the window down. 0 when it cannot be shown.
int BackendRunDialog(DialogRecord* dialog);

// DirectDraw's displays: how many there are (-1 when they cannot be
// listed) and each one's name, the primary display first.
int BackendDisplayCount();
const char* BackendDisplayName(int display);
// The window covers the display in full-screen use, for a picture of width
// x height: 1, or 0 when it cannot. BackendReleaseDisplay ends that use
// (window null: it is gone, and the use with it).
int BackendTakeDisplay(WindowRecord* window, int display, int width, int height);
void BackendReleaseDisplay(WindowRecord* window);
// The layout of the display's 16-bit surfaces of this width.
void BackendSurfaceLayout(int width, SurfaceLayout* layout);
// A flip, on the worker: the surface memory now in front is to be shown.
// Like BackendDraw it never waits for the user-interface thread.
void BackendShowSurface(WindowRecord* window, const uint8_t* memory, int width, int height,
                        const SurfaceLayout& layout);
// 1 when the named DirectDraw call is to fail (the scripted backend's
// refusals; the SDL backend never refuses).
int BackendRefuseCall(const char* name);

// The call record, kept by the scripted backend alone. Every platform call
// reports itself through NoteCall with a few of its arguments (name is a
// string literal; at most six arguments are kept), and a thread that
// CreateThread started marks itself with NoteThreadStart. The scripted
// backend's library is built with LIGHTSOURCE_CALL_RECORD and keeps the
// record for tests; in the SDL backend both are empty and compile away.
#if defined(LIGHTSOURCE_CALL_RECORD)
void NoteCall(const char* name, std::initializer_list<intptr_t> args = {});
void NoteThreadStart();
#else
inline void NoteCall(const char*, std::initializer_list<intptr_t> = {}) {}
inline void NoteThreadStart() {}
#endif
