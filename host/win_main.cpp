// The program's entry point and its worker thread.
#include "effect/effect_loop.h"
#include "host/console_output.h"
#include "host/demo_options.h"
#include "host/direct_draw.h"
#include "host/display_driver.h"
#include "host/host_state.h"
#include "host/main_window.h"
#include "host/pixel_format.h"
#include "host/startup_failure.h"
#include "host/window_proc.h"
#include "raster/pixel_frames.h"

namespace {

// The worker's initial stack; it may grow to the platform's default.
constexpr SIZE_T kWorkerStack = 4096;

DWORD WINAPI EffectThreadProc(LPVOID) {
  g_startTick = GetTickCount();
  EffectRun();
  g_running.store(0);
  // The window may already be on its way out; then this post has no effect.
  PostMessageA(g_hwnd, WM_CLOSE, 0, 0);
  return 0;
}

int RunMessageLoop() {
  MSG message = {};
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return int(message.wParam);
}

// Closes the window through the usual destroy sequence and ends start-up
// with a failure.
int CloseAndFail() {
  PostMessageA(g_hwnd, WM_CLOSE, 0, 0);
  RunMessageLoop();
  return 1;
}

}  // namespace

// Start-up failures end the program with exit code 1 after one line on
// standard error (each step reports its own cause); a normal end is 0, and
// so is the user's own cancel of the driver dialog.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
  // Before anything is written: started from a console without standard
  // handles, the program writes to that console.
  AttachParentConsole();
  // --help, --version and a bad command line end here.
  const int optionsEnd = ReadDemoOptions(lpCmdLine);
  if (optionsEnd >= 0) return optionsEnd;
  if (!InitPixelFormat()) {
    ReportStartupFailure("the pixel format", "out of memory");
    return 1;
  }
  // In every mode: with several drivers the user is asked even when the
  // mode does not use the choice.
  if (!SelectDisplayDriver(hInstance)) return g_driverChoiceCancelled ? 0 : 1;
  if (!EffectInit()) return 1;
  if (!CreateMainWindow(nCmdShow, hInstance)) return 1;
  const int fullScreen = g_displayMode == kDisplayExclusive;
  if (fullScreen && !InitDirectDraw(g_hwnd, kFrameWidth, kFrameHeight)) {
    ShutdownDirectDraw();
    return CloseAndFail();
  }

  // The run flag is raised here, before the worker exists, rather than by
  // the worker: a window destroyed before the worker got going then still
  // stops it, and the destroy sequence can wait for it.
  g_running.store(1);
  g_workerThread = CreateThread(nullptr, kWorkerStack, EffectThreadProc, nullptr, 0,
                                &g_workerThreadId);
  if (g_workerThread == nullptr) {
    ReportStartupFailure("the effect thread", "cannot be started");
    if (fullScreen) ShutdownDirectDraw();
    return CloseAndFail();
  }
  int code = RunMessageLoop();
  // The worker has ended with the window; the surfaces are no longer in use.
  if (fullScreen) ShutdownDirectDraw();
  return code;
}
