#include "raster/draw_line.h"
#include "raster/packed_target.h"

#if defined(LIGHTSOURCE_PACKED_SSE2)
#include <emmintrin.h>

#include "raster/line_walk.h"
#include "raster/pixel_frames.h"

// One brush row is 16 bytes, four pixels: one unsigned saturating byte add
// per row. Rows need not be 16-byte aligned, hence the unaligned accesses.
void DrawLineStraight(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  LineWalk walk = BeginLineWalk(x1, y1, x2, y2);
  if (walk.steps == 0) return;
  const uint32_t half = HalfColour(colour);
  // Lowest-addressed pixel in the lowest lane: h, c, c, h.
  const __m128i brush = _mm_setr_epi32(static_cast<int>(half), static_cast<int>(colour),
                                       static_cast<int>(colour), static_cast<int>(half));
  uint32_t* const pixels = g_accumFrame->pixels;
  for (int32_t k = 0; k < walk.steps; ++k) {
    uint32_t* const row = pixels + BrushPixelIndex(walk, kFrameWidth);
    __m128i* const top = reinterpret_cast<__m128i*>(row);
    __m128i* const bottom = reinterpret_cast<__m128i*>(row + kFrameWidth);
    _mm_storeu_si128(top, _mm_adds_epu8(_mm_loadu_si128(top), brush));
    _mm_storeu_si128(bottom, _mm_adds_epu8(_mm_loadu_si128(bottom), brush));
    AdvanceLineWalk(walk);
  }
}

#endif
