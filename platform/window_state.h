// Whether a window is shown and whether it is minimised, as IsWindowVisible
// and IsIconic report them to any thread.
#pragma once
#include "platform/window_registry.h"

// ShowWindow's command: SW_HIDE hides; the minimising commands show the
// window minimised; SW_RESTORE, SW_SHOWNORMAL, SW_SHOWMAXIMIZED and
// SW_SHOWDEFAULT show it at its size; the others show it as it was.
void NoteShowCommand(WindowRecord* window, int command);

// The user (or the window manager) minimised the window (1) or restored it
// (0). Called by the backends on the user-interface thread.
void NoteWindowIconic(WindowRecord* window, int iconic);
