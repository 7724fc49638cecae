// The screensaver for xscreensaver, lightsource-hack: its entry point, which
// the layer's main calls as it calls the demo's. It draws in the window its
// command line or environment names, on the desktop's, or in a window of
// its own, and writes and prints nothing while it runs.
#include <cstdio>
#include <cstdlib>

#include "host/command_line_split.h"
#include "host/console_output.h"
#include "host/hack_options.h"
#include "host/main_window.h"
#include "host/saver_start.h"
#include "host/saver_window.h"
#include "host/system_reason.h"
#include "platform/foreign_windows.h"

namespace {

// The window to draw in as a parent of the saver's child; null for a
// window of its own. *failed after one line naming why the window named
// cannot be had.
HWND ParentWindow(const HackTarget& target, bool* failed) {
  *failed = false;
  HWND parent = nullptr;
  if (target.place == kHackGiven) {
    parent = AdoptForeignWindow(target.window);
    if (parent == nullptr) {
      char what[32];
      std::snprintf(what, sizeof what, "window 0x%llx", static_cast<unsigned long long>(target.window));
      ReportSystemFailure(what, "cannot be drawn in");
    }
  } else if (target.place == kHackDesktop) {
    parent = GetDesktopWindow();
    if (parent == nullptr) ReportSystemFailure("the desktop's window", "cannot be drawn in");
  }
  *failed = target.place != kHackOwnWindow && parent == nullptr;
  return parent;
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
  g_programName = "lightsource-hack";
  HackTarget target;
  const int optionsEnd =
      ReadHackOptions(ProgramArguments(lpCmdLine).c_str(), std::getenv("XSCREENSAVER_WINDOW"), &target);
  if (optionsEnd >= 0) return optionsEnd;
  // A window that is not there ends the start before anything is set up.
  bool failed = false;
  HWND parent = ParentWindow(target, &failed);
  if (failed) return 1;
  if (parent != nullptr) return RunSaverChildOf(hInstance, parent);
  if (!PrepareSaver()) return 1;
  RegisterWindowClass(hInstance, SaverWindowProc);
  return RunSaverIn(CreateSaverWindow(hInstance, nCmdShow));
}
