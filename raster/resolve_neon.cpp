#include "raster/packed_target.h"
#include "raster/resolve_frame.h"

#if defined(LIGHTSOURCE_PACKED_NEON)
#include <arm_neon.h>

namespace {

// ResolvePixel in four 32-bit lanes, before the doubling: at most 0x7FFF.
uint32x4_t PackLanes(uint32x4_t v, uint32x4_t blueMask, uint32x4_t greenMask, uint32x4_t redMask) {
  const uint32x4_t blue = vshrq_n_u32(vandq_u32(v, blueMask), 4);
  const uint32x4_t green = vshrq_n_u32(vandq_u32(v, greenMask), 6);
  const uint32x4_t red = vshrq_n_u32(vandq_u32(v, redMask), 9);
  return vorrq_u32(vorrq_u32(red, green), blue);
}

}  // namespace

// Eight pixels a step, in address order: two 16-byte loads of the
// AccumFrame, one 16-byte store to the ScreenFrame, two 16-byte stores of
// zero back over the pixels just read.
void ResolveFramePacked(AccumFrame* accum, ScreenFrame* screen) {
  static_assert(kFramePixels % 8 == 0);
  const uint32x4_t blueMask = vdupq_n_u32(0xF8);
  const uint32x4_t greenMask = vdupq_n_u32(0xFC00);
  const uint32x4_t redMask = vdupq_n_u32(0xF80000);
  const uint32x4_t zero = vdupq_n_u32(0);
  uint32_t* const source = accum->pixels;
  uint16_t* const target = screen->pixels;
  for (int i = 0; i < kFramePixels; i += 8) {
    const uint32x4_t low = PackLanes(vld1q_u32(source + i), blueMask, greenMask, redMask);
    const uint32x4_t high = PackLanes(vld1q_u32(source + i + 4), blueMask, greenMask, redMask);
    // Saturating narrow to 16 bits, lower-addressed pixels first; no lane
    // exceeds 0x7FFF, so nothing saturates and doubling cannot carry.
    const uint16x8_t words = vcombine_u16(vqmovn_u32(low), vqmovn_u32(high));
    vst1q_u16(target + i, vshlq_n_u16(words, 1));
    vst1q_u32(source + i, zero);
    vst1q_u32(source + i + 4, zero);
  }
}

#endif
