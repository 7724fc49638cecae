// The rest of what the shared layer asks of the SDL backend: threads are
// always allowed, and the tick count comes from the monotonic clock.
#include <time.h>

#include "platform/backend.h"

int BackendAllowThread() { return 1; }

DWORD WINAPI GetTickCount(void) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t ms = uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u;
  return DWORD(ms);  // wraps every 2^32 ms, as the platform's count does
}
