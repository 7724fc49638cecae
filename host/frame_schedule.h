// When the frames of --fps are due, on a counter of some ticks a second:
// frame k at k / N seconds after counting began, to the tick, so that a
// wait that ends a little late is made up by the next one and the rate
// holds over any stretch of time. A loop that falls more than a frame
// behind (a slow frame, a pause while the window was unseen) starts
// counting afresh instead of hurrying to catch up.
#pragma once
#include <cstdint>

struct FrameSchedule {
  int fps = 0;             // frames a second; 0: no schedule
  int64_t frequency = 0;   // counter ticks a second
  int started = 0;         // 1 once the first frame has ended
  int64_t origin = 0;      // the counter when counting began
  int64_t frames = 0;      // frames ended since then
};

// A schedule of fps frames a second (fps from 1 to 1000) on a counter of
// frequency ticks a second (at least 1,000).
void StartFrameSchedule(FrameSchedule* schedule, int fps, int64_t frequency);

// After a frame that ended with the counter at now: the ticks to wait until
// the next frame is due, 0 when it is due already.
int64_t TicksUntilNextFrame(FrameSchedule* schedule, int64_t now);
