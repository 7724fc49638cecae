// A window destroyed by another program, or the connection to the display
// lost (an X server's or a Wayland compositor's), is noticed here rather than left to the display library, whose
// default is to print its own lines and end the process at once. The
// message loop then closes every window the usual way, and the layer's
// main reports the loss in one line and ends with exit code 1.
#pragma once
#include <SDL.h>

enum DisplayLoss {
  kDisplayKept = 0,
  kWindowDestroyed = 1,   // a window of ours was destroyed by someone else
  kConnectionLost = 2,    // the display's connection broke; no more calls on it
};

// Puts the layer's handlers of the display library's errors in place; from
// before the display is opened, so that no error, however early, reaches
// the library's default handler (which ends the process).
void CatchDisplayErrors();

// Watches the display that window is on (once per process is enough):
// from then on a lost connection is left to the message loop, which
// closes everything in order. Called by the message loop: until it runs,
// during start-up, a lost connection ends the program at once with its
// one line, since start-up's calls cannot go on over a dead connection
// (some wait for an answer that never comes).
void WatchDisplay(SDL_Window* window);

// What has been lost so far; kConnectionLost outranks kWindowDestroyed.
DisplayLoss DisplayLossSoFar();

// Notes a loss seen some other way (an event that says the window is gone).
void NoteDisplayLoss(DisplayLoss loss);

// SDL reports a Wayland compositor that has gone as a quit request: called
// on one, this tells the two apart by the connection's own error.
void NoteLossBehindQuit();

// The one line for a loss: "lightsource: the window: destroyed by another program".
const char* DisplayLossMessage(DisplayLoss loss);
