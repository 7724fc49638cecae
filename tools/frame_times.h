// The times of the frames a run renders: one time, FIRST:LAST:STEP, or
// FIRST:LAST at a frame rate.
#pragma once
#include <cstdint>
#include <string>

struct FrameTimes {
  uint32_t first = 0;
  uint32_t last = 0;
  uint32_t step = 1;
  // A frame rate F as the fraction rateNumerator / rateDenominator frames
  // per second (F = 29.97 is 2997 / 100); 0 when the step gives the times.
  uint64_t rateNumerator = 0;
  uint64_t rateDenominator = 1;
};

// Reads a rate: a decimal number above 0 and at most 1000, with up to three
// digits after the point. 1, or 0 with *error set.
int ParseFrameRate(const std::string& text, FrameTimes* times, std::string* error);

// How many frames the run renders (at least 1).
uint64_t FrameTimeCount(const FrameTimes& times);

// The time of frame `index` (below FrameTimeCount): FIRST + index × STEP,
// or FIRST + index × 1000 / F rounded down, so that frame k of a rate is
// the one on screen k / F seconds after FIRST.
uint32_t FrameTimeAt(const FrameTimes& times, uint64_t index);

// The index of the first frame whose time is ms or later; FrameTimeCount
// when there is none.
uint64_t FrameIndexFrom(const FrameTimes& times, uint64_t ms);

// 1 when one of the run's frames is at ms.
int HasFrameAt(const FrameTimes& times, uint64_t ms);
