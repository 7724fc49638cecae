#include "effect/effect_loop.h"

#include "effect/effect_setup.h"
#include "raster/pixel_frames.h"
#include "raster/resolve_frame.h"

// Here the effect meets the host shell, and only here: set-up takes the
// display mode and the logo's place from the command line (g_options,
// LocateLogo, LocateSaverLogo), sets g_displayMode and reports a failure through
// ReportStartupFailure (naming the logo as PrintableName shows it); the loop reads the run flag g_running, the key table
// g_keys with its unseen presses and the time base ElapsedMs, pauses while
// the main window is unseen and to keep --fps, presents through
// PresentFrame and hands the frame on screen to the screenshot writer.
// Everything else of the effect knows nothing of the host.
#include <string>

#include "host/demo_options.h"
#include "host/frame_pacing.h"
#include "host/host_state.h"
#include "host/logo_location.h"
#include "host/present_frame.h"
#include "host/screenshot.h"
#include "host/startup_failure.h"
#include "host/unseen_wait.h"
#include "platform/printable_name.h"

namespace {

// The one place the display mode is chosen: --mode, else this. A build for
// tests may choose another; the program itself runs windowed at 1:1.
#ifndef LIGHTSOURCE_DISPLAY_MODE
#define LIGHTSOURCE_DISPLAY_MODE 0
#endif
constexpr int32_t kEffectDisplayMode = LIGHTSOURCE_DISPLAY_MODE;

}  // namespace

int32_t EffectDefaultDisplayMode() { return kEffectDisplayMode; }

int EffectInit() {
  g_displayMode = g_options.displayMode >= 0 ? g_options.displayMode : kEffectDisplayMode;
  std::string logo = g_options.logo;
  const char* problem = "";
  if (logo.empty() && g_options.saver) {
    // A screensaver has nowhere to say what is wrong, and shows the rays
    // alone rather than nothing when no usable logo is beside it or
    // installed.
    if (LocateSaverLogo(&logo) && PrepareEffectFrames(logo.c_str(), &problem)) return 1;
    if (PrepareEffectFramesWithoutLogo(&problem)) return 1;
    ReportStartupFailure("the effect", problem);
    return 0;
  }
  std::string notFound;
  if (logo.empty() && !LocateLogo(&logo, &notFound)) {
    ReportStartupFailure(kLogoFileName, notFound.c_str());
    return 0;
  }
  if (!PrepareEffectFrames(logo.c_str(), &problem)) {
    ReportStartupFailure(PrintableName(logo).c_str(), problem);
    return 0;
  }
  return 1;
}

namespace {

// Escape is down now, or was pressed since the last look: a press and
// release inside one frame, which a slow frame makes likely, still ends the
// loop.
bool EscapeAsked() { return g_keys[VK_ESCAPE].load() != 0 || TakeKeyPress(VK_ESCAPE) != 0; }

}  // namespace

void EffectRun() {
  StartFramePacing(g_options.fps);
  while (g_running.load() != 0 && !EscapeAsked()) {
    // Nobody sees a frame of a minimised or hidden window.
    if (PauseWhileMainWindowUnseen()) continue;
    // The first reading turns the rays, the second moves the light.
    uint32_t angleReading = ElapsedMs();
    uint32_t lightReading = ElapsedMs();
    RenderEffectFrame(angleReading, lightReading);
    ResolveFrame(g_accumFrame, g_screenFrame);
    PresentFrame(g_screenFrame);
    TakeScreenshotIfAsked(*g_screenFrame, angleReading, lightReading);
    PaceFrame();
  }
  EndFramePacing();
}

void EffectRelease() {
  // A screenshot being written is finished first.
  FinishScreenshot();
  ReleaseEffectFrames();
}
