// The fixed set of 1,500 rays, built once from a small congruential
// generator with a fixed start, so it is the same on every run.
#pragma once
#include <cstdint>

#include "effect/scene_types.h"

constexpr int kRayCount = 1500;

extern Point3 g_rayDir[kRayCount];        // direction scaled to length
extern uint32_t g_rayColour[kRayCount];   // 0x00RRGGBB
extern uint32_t g_randomState;            // 1 at program start

// Advances the generator; returns 0..32767.
int NextRandom();

// One ray built from its eight draws, with the numbers on the way kept for
// inspection. draws[0..2] give the axes x, y, z, draws[3] and draws[4] are
// taken off the length, draws[5..7] vary red, green and blue.
struct RayDraft {
  double squaredSum;       // A^2 + B^2 + C^2 with A = draws[0] - 16384 ...
  float scaledLength;      // sqrt(16 * squaredSum), single
  float shortenedLength;   // scaledLength - draws[3], single
  double divisor;          // shortenedLength - draws[4], at least 10,000
  Point3 unit;             // (A, B, C) / divisor, each single
  double channelValue[3];  // red, green, blue before truncation and the 0 floor
  Point3 dir;              // 340 * unit
  uint32_t colour;         // 0x00RRGGBB
};

void DraftRay(const int draws[8], RayDraft* draft);

// Fills g_rayDir and g_rayColour, drawing 8 values per ray. A second call
// continues the sequence and gives a different set.
void GenerateRays();
