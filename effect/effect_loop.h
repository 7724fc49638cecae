// The effect's life: set-up before the window exists, the animation loop on
// the worker thread, and the release after the worker has ended.
#pragma once
#include <cstdint>

// The logo's file: looked for in the working directory, then beside the
// program (host/logo_location.h).
extern const char kLogoFileName[];

// The DisplayMode set-up fixes when the command line names none.
int32_t EffectDefaultDisplayMode();

// Fixes the DisplayMode, creates the frames, loads and checks the logo,
// builds the ray set and sets the clip window. 1 when ready; 0 after one
// line on standard error naming the cause, with nothing left allocated.
int EffectInit();

// Renders, resolves and presents frames, each timed by two readings of
// ElapsedMs, until g_running is 0 or Escape is down or was pressed since
// the last look (tested before every frame). A frame once begun is always
// presented. While the main window is minimised or hidden it draws
// nothing and pauses instead (host/unseen_wait.h).
void EffectRun();

// Waits for a screenshot being written, then gives back the frames and the
// logo.
void EffectRelease();
