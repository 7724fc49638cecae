#include "host/frame_pacing.h"

#include "platform/win32.h"

namespace {

int g_pacingStarted = 0;
DWORD g_pacingOrigin = 0;   // the tick count when counting began
uint64_t g_pacedFrames = 0;  // frames finished since then

}  // namespace

void ResetFramePacing() { g_pacingStarted = 0; }

void PaceFrame(int fps) {
  if (fps <= 0) return;
  const DWORD now = GetTickCount();
  if (!g_pacingStarted) {
    g_pacingStarted = 1;
    g_pacingOrigin = now;
    g_pacedFrames = 0;
  }
  ++g_pacedFrames;
  const uint64_t due = g_pacedFrames * 1000 / uint64_t(fps);  // ms after the origin
  const uint64_t since = DWORD(now - g_pacingOrigin);
  const uint64_t period = 1000 / uint64_t(fps) + 1;
  if (since + period < due || since > due + period) {
    // Behind by more than a frame, or the clock went strange: count anew.
    g_pacingOrigin = now;
    g_pacedFrames = 0;
    return;
  }
  if (due > since) Sleep(DWORD(due - since));
}
