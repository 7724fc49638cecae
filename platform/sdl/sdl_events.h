// SDL's events as the platform's messages, on the user-interface thread.
#pragma once
#include <SDL.h>

// Keys become key messages, the window's close request WM_CLOSE, and a
// request to end the program (SDL_QUIT, e.g. on SIGINT or SIGTERM) a
// WM_CLOSE to every window. Size changes update the client area.
void HandleSdlEvent(const SDL_Event& event);
