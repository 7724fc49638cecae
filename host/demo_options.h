// The demo's command line. Every option is an addition: without any, the
// program runs with its defaults (mode 0, the 1:1 window, unpaced, the logo
// looked for in the working folder and then beside the program).
#pragma once
#include <string>

struct DemoOptions {
  int displayMode = -1;  // --mode; -1: the effect's own choice
  int fps = 0;           // --fps; 0: no cap
  int display = -1;      // --display; -1: the first display
  int scale = 1;         // --scale; the windowed modes' frame N times larger
  int fit = 0;           // --fit; kFitStretch, kFitAspect or kFitInteger (host/frame_fit.h)
  std::string logo;      // --logo; empty: looked for
};

// What the command line asked for; the defaults until ReadDemoOptions.
extern DemoOptions g_options;

// Reads WinMain's command line into g_options. -1 when the program is to
// start; otherwise the exit code to end with at once: 0 after --help or
// --version (on standard output), 2 after one line on standard error for
// anything it does not take.
int ReadDemoOptions(const char* commandLine);

// The texts of --help and --version.
extern const char kDemoHelp[];
extern const char kDemoVersion[];
