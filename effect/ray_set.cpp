#include "effect/ray_set.h"

#include <cmath>

Point3 g_rayDir[kRayCount];
uint32_t g_rayColour[kRayCount];
uint32_t g_randomState = 1;

namespace {

// Whole draws are centred on 0 by this offset: -16,384 .. 16,383.
constexpr double kDrawCentre = 16384.0;
// The shortest divisor a ray's length may take; below it rays would grow.
constexpr double kMinDivisor = 10000.0;
constexpr double kDirScale = 340.0;

// Channel: base 16..31 from the draw, moved by up to +-30 with the
// direction. Truncated toward zero, then raised to 0; from draws of 0..32767
// it never exceeds 61, and the cap at 255 only keeps any other draws from
// spilling into the next channel.
uint32_t ChannelFromValue(double value) {
  if (!(value >= 1.0)) return 0;  // negative, below 1, or NaN
  if (value >= 255.0) return 255;
  return static_cast<uint32_t>(value);
}

}  // namespace

int NextRandom() {
  g_randomState = g_randomState * 214013u + 2531011u;
  return static_cast<int>((g_randomState >> 16) & 0x7FFFu);
}

void DraftRay(const int draws[8], RayDraft* draft) {
  // Exact in double and in single: whole numbers of at most 15 bits.
  const double a = draws[0] - kDrawCentre;
  const double b = draws[1] - kDrawCentre;
  const double c = draws[2] - kDrawCentre;
  draft->squaredSum = a * a + b * b + c * c;
  draft->scaledLength = static_cast<float>(std::sqrt(16.0 * draft->squaredSum));
  draft->shortenedLength = static_cast<float>(double{draft->scaledLength} - draws[3]);
  double divisor = double{draft->shortenedLength} - draws[4];
  if (divisor < kMinDivisor) divisor = kMinDivisor;
  draft->divisor = divisor;
  draft->unit.x = static_cast<float>(a / divisor);
  draft->unit.y = static_cast<float>(b / divisor);
  draft->unit.z = static_cast<float>(c / divisor);

  const float unit[3] = {draft->unit.x, draft->unit.y, draft->unit.z};
  uint32_t colour = 0;
  for (int i = 0; i < 3; ++i) {
    double value = (draws[5 + i] % 16 + 16) + 16.0 * double{unit[i]};
    draft->channelValue[i] = value;
    colour = (colour << 8) | ChannelFromValue(value);
  }
  draft->colour = colour;
  draft->dir.x = static_cast<float>(kDirScale * double{draft->unit.x});
  draft->dir.y = static_cast<float>(kDirScale * double{draft->unit.y});
  draft->dir.z = static_cast<float>(kDirScale * double{draft->unit.z});
}

void GenerateRays() {
  for (int i = 0; i < kRayCount; ++i) {
    int draws[8];
    for (int& d : draws) d = NextRandom();
    RayDraft draft;
    DraftRay(draws, &draft);
    g_rayDir[i] = draft.dir;
    g_rayColour[i] = draft.colour;
  }
}
