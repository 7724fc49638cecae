// The screensaver for Windows, lightsource.scr: its entry point. Windows
// starts it with /s to run, /p HWND for the preview in its settings, and
// /c (or nothing) for the screensaver's own settings. It writes and prints
// nothing while it runs.
#include "host/command_line_split.h"
#include "host/console_output.h"
#include "host/saver_arguments.h"
#include "host/saver_cover.h"
#include "host/saver_settings.h"
#include "host/saver_start.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int) {
  // Started from a console, a refused argument is said there.
  AttachParentConsole();
  const SaverArguments arguments = ReadSaverArguments(ProgramArguments(lpCmdLine).c_str());
  HWND window = reinterpret_cast<HWND>(arguments.window);
  switch (arguments.form) {
    case kSaverSettings:
      return ShowSaverSettings(hInstance, window);
    case kSaverPreview:
      if (!IsWindow(window)) {
        ShowProgramError("/p: the preview's window is not there");
        return 1;
      }
      UseSaverDefaults();
      return RunSaverChildOf(hInstance, window);
    case kSaverFullScreen:
      UseSaverDefaults();
      if (!PrepareSaver()) return 1;
      return RunSaverIn(CreateSaverCover(hInstance));
    default:
      ShowProgramError(arguments.problem.c_str());
      return 2;
  }
}
