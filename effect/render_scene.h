// One frame of the effect into g_accumFrame: beams from the light, the logo
// stamp over them, then the rays that came through the logo's holes.
#pragma once
#include <cstdint>

#include "effect/scene_types.h"

constexpr int kLogoRowLength = 320;
constexpr int kLogoFirstTestedRow = 96;   // rows 96..141 are looked up
constexpr int kLogoLastTestedRow = 141;
constexpr int kLogoLastStampedRow = 140;  // rows 96..140 are stamped
constexpr int kLogoMinRows = 142;

struct BeamEnd {
  uint32_t colour;
  float x;
  float y;
};

struct PassSegment {
  uint32_t colour;
  float farX;
  float farY;
  float crossX;
  float crossY;
};

extern Point3 g_light;                 // written before each frame
extern const uint8_t* g_logoPixels;    // rows of 320 bytes, 0 = hole
extern BeamEnd g_beamEnds[];           // 1,500 entries
extern int g_beamCount;
extern PassSegment g_passSegments[];   // 1,500 entries
extern int g_passCount;

// With g_logoPixels null nothing is stamped and no ray passes the plane;
// with g_accumFrame null the lists are built and nothing is drawn.
void RenderScene(const RotationAngles& angles);

// Screen position of the scene point (x, y, z), eye at z = -1000: the scale
// 1000 / (z + 1000) in double for x, rounded to single for y.
void ProjectPoint(double x, float y, double z, float* screenX, float* screenY);
