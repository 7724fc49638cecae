// The command line Windows gives a screensaver (a .scr file): /s runs it
// over the whole screen, /p HWND in the preview window HWND of the
// settings, /c:HWND shows its own settings in a dialog owned by HWND, and
// /c alone or no argument at all the same dialog with no owner. The letter
// follows / or -, in either case; a window's number follows after : or
// white space, in decimal (or hexadecimal after 0x).
#pragma once
#include <cstdint>
#include <string>

enum SaverForm {
  kSaverSettings,    // /c, /c:HWND, nothing
  kSaverFullScreen,  // /s
  kSaverPreview,     // /p HWND
  kSaverRefused,     // anything else
};

struct SaverArguments {
  SaverForm form = kSaverSettings;
  uintptr_t window = 0;  // the preview's parent or the dialog's owner; 0 for none
  std::string problem;   // kSaverRefused: what was wrong, as one line
};

SaverArguments ReadSaverArguments(const char* commandLine);
