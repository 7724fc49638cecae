// What every form of the screensaver runs around its window: the pixel
// format and the effect before it (the effect's logo looked for as a
// screensaver's is), the worker and the message loop in it.
#pragma once

#include "host/demo_options.h"
#include "platform/win32.h"

// The frame rate of a screensaver unless told otherwise.
constexpr int kSaverFps = 30;

// A screensaver's options where its command line has none: the frame's
// largest whole multiple centred on black, at 30 frames a second (a
// screensaver keeps quiet). UseSaverDefaults puts them in g_options.
DemoOptions SaverDefaults();
void UseSaverDefaults();

// The pixel format and the effect, as g_options has them; g_options.saver
// is set. 1 when ready; 0 after one line naming what failed.
int PrepareSaver();

// The effect in window until the window is destroyed; the exit code. A
// null window (its creation failed and said so) ends at once with 1.
int RunSaverIn(HWND window);

// The whole run in a child covering parent's client area (the preview in
// the Windows settings, a window xscreensaver names): set-up, the child,
// the effect until the child is destroyed with its parent. The exit code.
int RunSaverChildOf(HINSTANCE instance, HWND parent);
