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

// Fills g_rayDir and g_rayColour, drawing 8 values per ray. A second call
// continues the sequence and gives a different set.
void GenerateRays();
