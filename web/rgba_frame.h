// The ScreenFrame as 8-bit RGBA, the pixels a canvas takes: each 5- or 6-bit
// field widened to 8 bits by repeating its top bits (0x1F gives 0xFF, 0 stays
// 0), the same bytes as the frames tool's PNG files hold, and alpha 255.
#pragma once
#include <cstdint>

#include "raster/pixel_frames.h"

// Bytes red, green, blue, alpha in memory order, rows top to bottom.
struct RgbaFrame {
  uint32_t pixels[kFramePixels];
};

// The plain reference.
void ConvertToRgbaScalar(const ScreenFrame& screen, RgbaFrame* rgba);
// Eight pixels a step in 128-bit registers; the same bytes as the reference.
// Built only where SSE2 is (in the web module, as WebAssembly SIMD): see
// kRgbaPackedBuilt.
void ConvertToRgbaPacked(const ScreenFrame& screen, RgbaFrame* rgba);
extern const int kRgbaPackedBuilt;

// The packed twin where it is built, else the reference.
void ConvertToRgba(const ScreenFrame& screen, RgbaFrame* rgba);
