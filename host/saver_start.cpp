#include "host/saver_start.h"

#include "effect/effect_loop.h"
#include "host/effect_thread.h"
#include "host/frame_fit.h"
#include "host/host_state.h"
#include "host/pixel_format.h"
#include "host/main_window.h"
#include "host/saver_window.h"
#include "host/startup_failure.h"

DemoOptions SaverDefaults() {
  DemoOptions options;
  options.displayMode = kDisplayCovering;
  options.fit = kFitInteger;
  options.fps = kSaverFps;
  return options;
}

void UseSaverDefaults() { g_options = SaverDefaults(); }

int PrepareSaver() {
  g_options.saver = 1;
  if (!InitPixelFormat()) {
    ReportStartupFailure("the pixel format", "out of memory");
    return 0;
  }
  return EffectInit();
}

int RunSaverIn(HWND window) {
  if (window == nullptr) return 1;
  g_hwnd = window;
  g_hdc = GetDC(window);
#if defined(_WIN32)
  // A frame shrunk into a small preview keeps its colours: each pixel
  // shown is one of the frame's, as the layer's stretch does it elsewhere.
  SetStretchBltMode(g_hdc, COLORONCOLOR);
#endif
  for (std::atomic<uint8_t>& key : g_keys) key.store(0);
  for (std::atomic<uint8_t>& press : g_keyPresses) press.store(0);
  if (!StartEffectThread()) return CloseAndFail();
  return RunMessageLoop();
}

int RunSaverChildOf(HINSTANCE instance, HWND parent) {
  if (!PrepareSaver()) return 1;
  RegisterWindowClass(instance, SaverWindowProc);
  return RunSaverIn(CreateSaverChild(instance, parent));
}
