#include "tools/frame_times.h"

#include "platform/printable_name.h"

int ParseFrameRate(const std::string& text, FrameTimes* times, std::string* error) {
  uint64_t numerator = 0;
  uint64_t denominator = 1;
  size_t digits = 0;
  size_t fraction = 0;
  bool point = false;
  bool good = !text.empty();
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9' && digits < 4 + 3 && !(point && fraction == 3)) {
      numerator = numerator * 10 + static_cast<uint64_t>(c - '0');
      ++digits;
      if (point) {
        ++fraction;
        denominator *= 10;
      }
    } else {
      good = false;
    }
  }
  // At most 1000 frames a second: times are whole milliseconds, so a faster
  // rate would give two frames one time.
  if (!good || digits == 0 || numerator == 0 || numerator > 1000 * denominator) {
    *error = "--fps takes a rate above 0 and at most 1000 frames a second, up to three decimals: " +
             PrintableName(text);
    return 0;
  }
  times->rateNumerator = numerator;
  times->rateDenominator = denominator;
  return 1;
}

uint64_t FrameTimeCount(const FrameTimes& times) {
  const uint64_t span = static_cast<uint64_t>(times.last) - times.first;
  if (times.rateNumerator == 0) return span / times.step + 1;
  // Frames k with k × 1000 × den / num <= span, that is k × 1000 × den <
  // (span + 1) × num; both sides stay below 2^53.
  const uint64_t perFrame = 1000 * times.rateDenominator;
  return ((span + 1) * times.rateNumerator + perFrame - 1) / perFrame;
}

uint32_t FrameTimeAt(const FrameTimes& times, uint64_t index) {
  if (times.rateNumerator == 0) return static_cast<uint32_t>(times.first + index * times.step);
  return static_cast<uint32_t>(times.first + index * 1000 * times.rateDenominator / times.rateNumerator);
}

uint64_t FrameIndexFrom(const FrameTimes& times, uint64_t ms) {
  const uint64_t count = FrameTimeCount(times);
  if (ms <= times.first) return 0;
  const uint64_t span = ms - times.first;
  uint64_t index;
  if (times.rateNumerator == 0) {
    index = (span + times.step - 1) / times.step;
  } else {
    // The least k with k × 1000 × den / num >= span, rounded down: k × 1000
    // × den >= span × num. Below 2^53 for every 32-bit span.
    const uint64_t perFrame = 1000 * times.rateDenominator;
    index = (span * times.rateNumerator + perFrame - 1) / perFrame;
  }
  return index < count ? index : count;
}

int HasFrameAt(const FrameTimes& times, uint64_t ms) {
  const uint64_t index = FrameIndexFrom(times, ms);
  return index < FrameTimeCount(times) && FrameTimeAt(times, index) == ms ? 1 : 0;
}
