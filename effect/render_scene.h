// One frame of the effect into g_accumFrame: beams from the light, the logo
// stamp over them, then the rays that came through the logo's holes.
#pragma once
#include <cstdint>

#include "effect/scene_types.h"

extern Point3 g_light;                 // written before each frame
extern const uint8_t* g_logoPixels;    // rows of 320 bytes, 0 = hole

// With g_logoPixels null nothing is stamped and no ray passes the plane;
// with g_accumFrame null the lists are built and nothing is drawn.
void RenderScene(const RotationAngles& angles);
