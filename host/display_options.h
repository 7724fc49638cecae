// The command line's display options held against the desktop, at start-up
// before anything is shown: --display N must name a display that is there,
// and --scale a window that the display the window opens on can hold;
// --scale auto becomes the scale that sits comfortably there.
#pragma once
#include <cstdint>

// Does nothing without --display and --scale. -1 to go on (g_options.scale
// then 0 or 1 to 16); otherwise the exit code, after one line on standard
// error: 1 for a display that is not there or displays that cannot be
// listed, 2 for a scale whose window does not fit, naming the largest that
// does.
int SettleDisplayOptions(int32_t mode);
