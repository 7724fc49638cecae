// The demo's entry point: its start-up, up to the worker and the message
// loop (host/effect_thread.h).
#include "effect/effect_loop.h"
#include "host/command_line_split.h"
#include "host/console_output.h"
#include "host/demo_options.h"
#include "host/direct_draw.h"
#include "host/display_driver.h"
#include "host/display_options.h"
#include "host/effect_thread.h"
#include "host/host_state.h"
#include "host/main_window.h"
#include "host/pixel_format.h"
#include "host/startup_failure.h"
#include "raster/pixel_frames.h"

// Start-up failures end the program with exit code 1 after one line on
// standard error (each step reports its own cause); a normal end is 0, and
// so is the user's own cancel of the driver dialog.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
  // Before anything is written: started from a console without standard
  // handles, the program writes to that console.
  AttachParentConsole();
  // --help, --version and a bad command line end here.
  const int32_t defaultMode = EffectDefaultDisplayMode();
  const int optionsEnd = ReadDemoOptions(ProgramArguments(lpCmdLine).c_str(), defaultMode);
  if (optionsEnd >= 0) return optionsEnd;
  if (!InitPixelFormat()) {
    ReportStartupFailure("the pixel format", "out of memory");
    return 1;
  }
  // Before anything is shown: a display that is not there, a scale that
  // does not fit.
  const int displayEnd = SettleDisplayOptions(g_options.displayMode >= 0 ? g_options.displayMode : defaultMode);
  if (displayEnd >= 0) return displayEnd;
  if (g_options.display >= 0) {
    // The user has named the display: its driver, without asking.
    if (!SelectDriverOfDisplay(g_options.display)) return 1;
  } else if (!SelectDisplayDriver(hInstance)) {
    // In every mode: with several drivers the user is asked even when the
    // mode does not use the choice.
    return g_driverChoiceCancelled ? 0 : 1;
  }
  if (!EffectInit()) return 1;
  if (!CreateMainWindow(nCmdShow, hInstance)) return 1;
  const int fullScreen = g_displayMode == kDisplayExclusive;
  if (fullScreen && !InitDirectDraw(g_hwnd, kFrameWidth, kFrameHeight)) {
    ShutdownDirectDraw();
    return CloseAndFail();
  }
  if (!StartEffectThread()) {
    if (fullScreen) ShutdownDirectDraw();
    return CloseAndFail();
  }
  int code = RunMessageLoop();
  // The worker has ended with the window; the surfaces are no longer in use.
  if (fullScreen) ShutdownDirectDraw();
  return code;
}
