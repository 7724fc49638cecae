// The effect's set-up: everything a frame needs, set up once (the fastest
// kernel set, the two frames, the logo, the ray set and the clip window);
// the drawing of one frame for two clock readings; and the release. The
// animation loop and the offline tools share it.
#pragma once
#include <cstdint>

#include "raster/bitmap_loader.h"

extern BitmapImage g_logoImage;

// 1 when everything is ready; 0 with *problem set to a short reason ("cannot
// be opened", "not 8 bits per pixel", "out of memory", ...) otherwise, in
// which case nothing is left allocated. The ray set is generated on the
// first successful call only: the generator is never reseeded.
int PrepareEffectFrames(const char* logoPath, const char** problem);

// The same with no logo: an all-zero one of 320 x 142, all holes, so that
// every ray that reaches the logo plane goes on through it and nothing is
// stamped. Fails only for want of memory.
int PrepareEffectFramesWithoutLogo(const char** problem);

// Angles from firstReading, light from secondReading, then the whole scene
// into g_accumFrame (which must be all zero, as ResolveFrame leaves it).
void RenderEffectFrame(uint32_t firstReading, uint32_t secondReading);

// Gives back the frames and the logo. Safe to call when nothing is prepared.
void ReleaseEffectFrames();
