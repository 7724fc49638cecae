// Windows of other programs over SDL: X windows, which SDL draws in as it
// draws in its own once SDL_CreateWindowFrom has taken them, but which the
// layer never maps, moves, sizes, decorates or destroys: they are their
// owner's.
#pragma once
#include <SDL.h>

#include <cstdint>

// An SDL window for the X window `id`, with its size changes and its end
// reported to this program; null when SDL cannot take it.
SDL_Window* CreateWindowInForeign(uint64_t id);

// An event SDL passes on as it came from the display (SDL_SYSWMEVENT): a
// foreign window's destruction by its owner is noted.
void HandleForeignWindowEvent(const SDL_SysWMmsg* message);

// An X error about the window numbered `id`: 1 when that is a foreign
// window of ours (which its owner has then destroyed: it is noted so),
// else 0.
int NoteForeignWindowError(unsigned long id);
