#include "host/frame_schedule.h"

namespace {

// Ticks from the origin to the end of frame k: k / fps seconds, rounded
// down, computed without overflow for any count a run can reach.
int64_t DueAfter(const FrameSchedule& schedule, int64_t k) {
  return k / schedule.fps * schedule.frequency + k % schedule.fps * schedule.frequency / schedule.fps;
}

}  // namespace

void StartFrameSchedule(FrameSchedule* schedule, int fps, int64_t frequency) {
  *schedule = FrameSchedule{};
  schedule->fps = fps;
  schedule->frequency = frequency;
}

int64_t TicksUntilNextFrame(FrameSchedule* schedule, int64_t now) {
  if (!schedule->started) {
    schedule->started = 1;
    schedule->origin = now;
    schedule->frames = 0;
  }
  ++schedule->frames;
  const int64_t due = DueAfter(*schedule, schedule->frames);
  const int64_t since = now - schedule->origin;
  // One frame's time, rounded up.
  const int64_t period = (schedule->frequency + schedule->fps - 1) / schedule->fps;
  if (since + period < due || since > due + period) {
    // Behind by more than a frame, or the counter went back: count anew.
    schedule->origin = now;
    schedule->frames = 0;
    return 0;
  }
  return due > since ? due - since : 0;
}
