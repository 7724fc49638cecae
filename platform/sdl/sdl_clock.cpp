// The SDL backend's performance counter: the monotonic clock in
// nanoseconds. Its waitable timers are always there.
#include <time.h>

#include "platform/backend.h"

namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;

}  // namespace

int BackendAllowTimer() { return 1; }

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  lpPerformanceCount->QuadPart = int64_t(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
  return TRUE;
}

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency) {
  lpFrequency->QuadPart = kNanosecondsPerSecond;
  return TRUE;
}
