#include "host/frame_pacing.h"

#include <cstdint>

#include "host/frame_schedule.h"
#include "platform/win32.h"

#if defined(_WIN32)
#include <mmsystem.h>
// Windows 10 from version 1803 on; older systems refuse the flag, and the
// pacing then waits with Sleep.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif
#endif

#if defined(LIGHTSOURCE_PACING_PROBE)
#include <cstdio>
#endif

namespace {

constexpr int64_t kHundredNanosecondsPerSecond = 10000000;

FrameSchedule g_schedule;
HANDLE g_pacingTimer = nullptr;  // the high-resolution timer, when there is one
int g_timerPeriodTaken = 0;      // 1 while timeBeginPeriod(1) is in force

#if defined(LIGHTSOURCE_PACING_PROBE)
// The measuring build's record: the counter at the end of each frame,
// printed when the pacing ends (tools/measure_pacing.py reads it).
constexpr int kProbeFrames = 1 << 16;
int64_t g_probeEnds[kProbeFrames];
int g_probeCount = 0;
#endif

void WaitTicks(int64_t ticks) {
  if (g_pacingTimer != nullptr) {
    LARGE_INTEGER due;
    due.QuadPart = -(ticks * kHundredNanosecondsPerSecond / g_schedule.frequency);
    if (SetWaitableTimer(g_pacingTimer, &due, 0, nullptr, nullptr, FALSE) &&
        WaitForSingleObject(g_pacingTimer, INFINITE) == WAIT_OBJECT_0) {
      return;
    }
  }
  // Whole milliseconds, rounded down: a wait that ends early shortens the
  // frame after it by as much, one that ends late the next wait.
  const int64_t ms = ticks * 1000 / g_schedule.frequency;
  if (ms > 0) Sleep(DWORD(ms));
}

}  // namespace

void StartFramePacing(int fps) {
  g_schedule = FrameSchedule{};
  if (fps <= 0) return;
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  StartFrameSchedule(&g_schedule, fps, frequency.QuadPart);
  g_pacingTimer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                         TIMER_ALL_ACCESS);
  if (g_pacingTimer == nullptr) g_timerPeriodTaken = timeBeginPeriod(1) == TIMERR_NOERROR;
#if defined(LIGHTSOURCE_PACING_PROBE)
  g_probeCount = 0;
#endif
}

void PaceFrame() {
  if (g_schedule.fps <= 0) return;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
#if defined(LIGHTSOURCE_PACING_PROBE)
  if (g_probeCount < kProbeFrames) g_probeEnds[g_probeCount++] = now.QuadPart;
#endif
  const int64_t ticks = TicksUntilNextFrame(&g_schedule, now.QuadPart);
  if (ticks > 0) WaitTicks(ticks);
}

void EndFramePacing() {
#if defined(LIGHTSOURCE_PACING_PROBE)
  if (g_schedule.fps > 0) {
    std::fprintf(stderr, "pacing probe: %d frames a second, counter at %lld a second, %d frame ends\n",
                 g_schedule.fps, static_cast<long long>(g_schedule.frequency), g_probeCount);
    for (int i = 0; i < g_probeCount; ++i) {
      std::fprintf(stderr, "%lld\n", static_cast<long long>(g_probeEnds[i]));
    }
    std::fflush(stderr);
  }
#endif
  if (g_pacingTimer != nullptr) CloseHandle(g_pacingTimer);
  g_pacingTimer = nullptr;
  if (g_timerPeriodTaken) timeEndPeriod(1);
  g_timerPeriodTaken = 0;
  g_schedule = FrameSchedule{};
}
