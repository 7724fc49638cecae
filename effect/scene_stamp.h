// The logo stamped over the beams: every pixel of rows 96..140 whose logo
// byte v is not 0 becomes v * 0x010101 (grey v, replacing whatever the
// beams put there); where v is 0, a hole, the pixel keeps its light.
#pragma once
#include <cstdint>

#include "effect/logo_layout.h"

// The stamped pixels, as positions in the frame and in the logo alike (the
// logo's rows are as long as the frame's).
constexpr int kStampFirst = kLogoFirstTestedRow * kLogoRowLength;
constexpr int kStampEnd = (kLogoLastStampedRow + 1) * kLogoRowLength;

// pixels: the AccumFrame's; logo: rows of 320 bytes, at least 141 of them.
// StampLogo runs the selected kernel set's twin (kernel_sets.h).
using StampLogoFunction = void (*)(uint32_t* pixels, const uint8_t* logo);
void StampLogo(uint32_t* pixels, const uint8_t* logo);
void StampLogoScalar(uint32_t* pixels, const uint8_t* logo);  // the reference
void StampLogoAvx2(uint32_t* pixels, const uint8_t* logo);    // only where CpuSupportsAvx2()
void StampLogoAvx512(uint32_t* pixels, const uint8_t* logo);  // only where CpuSupportsAvx512()
