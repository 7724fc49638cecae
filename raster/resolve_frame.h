// Conversion of the AccumFrame into the RGB565 ScreenFrame, clearing the
// AccumFrame in the same pass.
#pragma once
#include <cstdint>

#include "raster/pixel_frames.h"

// Through the selected kernel set's twin.
void ResolveFrame(AccumFrame* accum, ScreenFrame* screen);
using ResolveFrameFunction = void (*)(AccumFrame* accum, ScreenFrame* screen);

// The twins behind ResolveFrame. The scalar one is the reference.
void ResolveFrameScalar(AccumFrame* accum, ScreenFrame* screen);
void ResolveFramePacked(AccumFrame* accum, ScreenFrame* screen);   // SSE2 or NEON
void ResolveFrameAvx2(AccumFrame* accum, ScreenFrame* screen);     // only when CpuSupportsAvx2()
void ResolveFrameAvx512(AccumFrame* accum, ScreenFrame* screen);   // only when CpuSupportsAvx512()

// One pixel word to its RGB565 word: (R & 0xF8) << 8 | (G & 0xFC) << 3 |
// (B & 0xF0) >> 3. The lowest blue bit is always 0.
uint16_t ResolvePixel(uint32_t v);
