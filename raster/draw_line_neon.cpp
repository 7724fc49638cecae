#include "raster/draw_line.h"
#include "raster/packed_target.h"

#if defined(LIGHTSOURCE_PACKED_NEON)
#include <arm_neon.h>

#include "raster/line_walk.h"
#include "raster/pixel_frames.h"

// One brush row is 16 bytes, four pixels: one unsigned saturating byte add
// per row.
void DrawLineStraight(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  LineWalk walk = BeginLineWalk(x1, y1, x2, y2);
  if (walk.steps == 0) return;
  const uint32_t half = HalfColour(colour);
  // Lowest-addressed pixel in the lowest lane: h, c, c, h.
  const uint32_t lanes[4] = {half, colour, colour, half};
  const uint8x16_t brush = vreinterpretq_u8_u32(vld1q_u32(lanes));
  uint8_t* const bytes = reinterpret_cast<uint8_t*>(g_accumFrame->pixels);
  constexpr uint32_t kRowBytes = kFrameWidth * 4;
  for (int32_t k = 0; k < walk.steps; ++k) {
    uint8_t* const top = bytes + BrushPixelIndex(walk, kFrameWidth) * 4;
    uint8_t* const bottom = top + kRowBytes;
    vst1q_u8(top, vqaddq_u8(vld1q_u8(top), brush));
    vst1q_u8(bottom, vqaddq_u8(vld1q_u8(bottom), brush));
    AdvanceLineWalk(walk);
  }
}

#endif
