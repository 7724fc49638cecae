// The frame's rotation angles and light position, derived from the two
// clock readings the frame loop takes.
#pragma once
#include <cstdint>

#include "effect/scene_types.h"

constexpr int32_t kLightSweepMs = 46000;

// firstReading (unsigned) gives the angles; secondReading, taken as a signed
// 32-bit number, gives the light's position on its 46 s sweep.
RotationAngles AnglesForTime(uint32_t firstReading);
Point3 LightForTime(uint32_t secondReading);
