/*
 * Checks --display and --scale against the real desktop, once ReadDemoOptions has filled
 * g_options. The display is checked first and a failure there ends the work; the scale is then
 * measured against the primary display's work area. Each step returns -1 to go on or an exit code:
 * 1 when displays are missing or cannot be listed, 2 when the scale does not fit.
 */
#include "host/display_options.h"

#include <string>

#include "host/console_output.h"
#include "host/demo_options.h"
#include "host/display_choice.h"
#include "host/startup_failure.h"
#include "host/system_reason.h"
#include "host/window_dpi.h"
#include "host/window_scale.h"

namespace {

int DisplaysUnlisted() {
  ReportSystemFailure("the displays", "cannot be listed");
  return 1;
}

int CheckDisplay() {
  DisplayFacts display;
  int count = 0;
  const int found = FindDisplay(g_options.display, &display, &count);
  if (found < 0) return DisplaysUnlisted();
  if (found == 0) {
    const std::string why = "not there (this desktop has " + std::to_string(count) + " display" +
                            (count == 1 ? ")" : "s)");
    ReportStartupFailure(("display " + std::to_string(g_options.display)).c_str(), why.c_str());
    return 1;
  }
  return -1;
}

// A command-line fault that only the desktop shows: one line, exit code 2.
int RefuseScale(const std::string& line) {
  ShowProgramError(line.c_str());
  return 2;
}

int SettleScale(int32_t mode) {
  // The display the window opens on, in its own pixels, and the DPI the
  // window's edges are drawn for there.
  DisplayFacts display;
  // The primary display is measured even when --display names another: in modes 0 and 1 that
  // option only picks the one F11 covers.
  if (FindPrimaryDisplay(&display) < 0) return DisplaysUnlisted();
  const int width = display.work.right - display.work.left;
  const int height = display.work.bottom - display.work.top;
  const UINT dpi = EdgeDpiOfDisplay(display.monitor);
  const int largest = LargestFittingScale(mode, width, height, dpi);
  const std::string usable = "the display (" + std::to_string(width) + " x " + std::to_string(height) + " usable)";
  if (g_options.scale == kScaleAuto) {
    const int comfortable = ComfortableScale(mode, width, height, dpi);
    if (comfortable == 0) return RefuseScale("--scale auto: no scale fits " + usable);
    // Replaces kScaleAuto, so that later readers of g_options find a real scale.
    g_options.scale = comfortable;
    return -1;
  }
  // If the largest is 4, a scale of 3 or 4 passes and 5 is refused with 4 as the advice; a largest
  // of 0 leaves no scale to advise.
  if (g_options.scale <= largest) return -1;
  const std::string named = "--scale " + std::to_string(g_options.scale);
  if (largest == 0) return RefuseScale(named + " does not fit " + usable + ": no scale does");
  return RefuseScale(named + " does not fit " + usable + ": the largest that fits is --scale " +
                     std::to_string(largest));
}

}  // namespace

int SettleDisplayOptions(int32_t mode) {
  if (g_options.display >= 0) {
    const int code = CheckDisplay();
    if (code >= 0) return code;
  }
  if (g_options.scale != 0) return SettleScale(mode);
  return -1;
}
