// The demo's command line. Every option is an addition: without any, the
// program runs with its defaults (mode 0, the 1:1 window, unpaced, the logo
// looked for in the working folder and then beside the program).
#pragma once
#include <cstdint>
#include <string>

// --scale auto: the largest whole scale that sits comfortably on the
// display, settled at start-up (SettleDisplayOptions).
constexpr int kScaleAuto = -1;

struct DemoOptions {
  int displayMode = -1;  // --mode; -1: the effect's own choice
  int fps = 0;           // --fps; 0: no cap
  int display = -1;      // --display; -1: none named (modes 2 and 3 cover the first,
                         // F11 the display the window is on)
  int scale = 0;         // --scale; 0: the mode's own window; 1 to 16: a client area of
                         // exactly that many times the frame; kScaleAuto until settled
  int fit = 0;           // --fit; kFitStretch, kFitAspect or kFitInteger (host/frame_fit.h)
  std::string logo;      // --logo; empty: looked for
  int saver = 0;         // 1: running as a screensaver, whose logo is looked for
                         // beside it and installed only, and the rays alone without
};

// What the command line asked for; the defaults until ReadDemoOptions.
extern DemoOptions g_options;

// Reads WinMain's command line into g_options. -1 when the program is to
// start; otherwise the exit code to end with at once: 0 after --help or
// --version (on standard output), 2 after one line on standard error for
// anything it does not take, an option of another display mode among them
// (defaultMode is the mode when --mode names none).
int ReadDemoOptions(const char* commandLine, int32_t defaultMode);

// The texts of --help and --version.
extern const char kDemoHelp[];
extern const char kDemoVersion[];
