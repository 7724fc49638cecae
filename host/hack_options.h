// The command line of the screensaver for xscreensaver ("a hack"), in the
// conventions xscreensaver's own hacks keep: options with one dash or two,
// --root, --window-id, and the window xscreensaver names in the
// environment.
#pragma once
#include <cstdint>

// Where the hack draws.
enum HackPlace {
  kHackOwnWindow,  // a window of its own: nothing names another
  kHackDesktop,    // --root: the desktop's window (the root, or the virtual root over it)
  kHackGiven,      // a window named by number
};

struct HackTarget {
  HackPlace place = kHackOwnWindow;
  uint64_t window = 0;  // kHackGiven: the X window's number
};

// Reads the hack's command line into g_options (the fit, the frame rate,
// the logo; a screensaver's defaults otherwise: the integer fit, 30 frames
// a second) and *target. environmentWindow is XSCREENSAVER_WINDOW's value
// (null when unset). --window-id wins over the variable, and the variable
// over --root. -1 when the hack is to start; otherwise the exit code to end
// with at once: 0 after --help or --version, 2 after one line on standard
// error for anything it does not take.
int ReadHackOptions(const char* commandLine, const char* environmentWindow, HackTarget* target);

extern const char kHackHelp[];
extern const char kHackVersion[];
