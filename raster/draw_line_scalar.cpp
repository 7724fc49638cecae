/*
 * Steps along the line one brush position at a time and adds the four-pixel brush to two adjacent
 * frame rows, using plain integer arithmetic on each byte.
 */
#include "raster/draw_line.h"

#include "raster/line_walk.h"
#include "raster/pixel_frames.h"

namespace {

// min(255, a + b) in each of the four bytes separately; no carry passes
// from one byte to the next.
uint32_t AddSaturatedBytes(uint32_t a, uint32_t b) {
  uint32_t sum = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t byte = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF);
    // Clamping must come before the shift: 200 + 100 = 300 would otherwise set a bit in the next
    // byte, whereas here it is stored as 255.
    if (byte > 0xFF) byte = 0xFF;
    sum |= byte << shift;
  }
  return sum;
}

}  // namespace

void DrawLineScalar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  LineWalk walk = BeginLineWalk(x1, y1, x2, y2);
  // A walk without steps leaves before g_accumFrame is touched.
  if (walk.steps == 0) return;
  const uint32_t half = HalfColour(colour);
  const uint32_t brush[4] = {half, colour, colour, half};
  uint32_t* const pixels = g_accumFrame->pixels;
  for (int32_t k = 0; k < walk.steps; ++k) {
    uint32_t* const top = pixels + BrushPixelIndex(walk, kFrameWidth);
    uint32_t* const bottom = top + kFrameWidth;
    for (int column = 0; column < 4; ++column) {
      top[column] = AddSaturatedBytes(top[column], brush[column]);
      bottom[column] = AddSaturatedBytes(bottom[column], brush[column]);
    }
    AdvanceLineWalk(walk);
  }
}
