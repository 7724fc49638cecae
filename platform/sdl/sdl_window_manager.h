// Whether something places and sizes the windows of a display: every Wayland
// compositor does; an X server may run without a window manager, and then a
// window is only ever where and as large as the program makes it.
#pragma once
#include <SDL.h>

// 1 when a window manager (or compositor) looks after the window, so that
// its full-screen state is the manager's to give; 0 on a bare X server.
int WindowManaged(SDL_Window* window);

// The window's client size and the client area's place on the screen as
// the display server has them now. SDL's own figures run ahead of the
// server's while a window manager has yet to act on a change of state.
void ServerClientSize(SDL_Window* window, int* width, int* height);
void ServerClientPosition(SDL_Window* window, int* x, int* y);

// Tells the compositor that the shown window keeps its present size, as the
// X11 driver tells the window manager by itself for a window that cannot
// be resized: a tiling compositor then floats it at that size. SDL's
// Wayland driver passes the limits on only once the window is shown, and
// they count only before its first picture: call it right after showing.
void KeepWindowSize(SDL_Window* window);
