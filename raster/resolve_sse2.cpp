#include "raster/packed_target.h"
#include "raster/resolve_frame.h"

#if defined(LIGHTSOURCE_PACKED_SSE2)
#include <emmintrin.h>

namespace {

// ResolvePixel in four 32-bit lanes, before the doubling: at most 0x7FFF.
// Worked out as 16 times that value: one signed 16-bit multiply-add takes
// blue's top four bits (bits 4-7, the lane's low half, times 1) and red's
// top five (bits 19-23, the high half, times 2^11) to bits 4-7 and 14-18;
// green's top six bits (10-15) shift to 8-13. The fields do not overlap
// and every product is positive, so the or is exact; then down by 4.
__m128i PackLanes(__m128i v, __m128i redBlueMask, __m128i greenMask, __m128i factors) {
  const __m128i redBlue = _mm_madd_epi16(_mm_and_si128(v, redBlueMask), factors);
  const __m128i green = _mm_srli_epi32(_mm_and_si128(v, greenMask), 2);
  return _mm_srli_epi32(_mm_or_si128(redBlue, green), 4);
}

}  // namespace

// Eight pixels a step, in address order: two 16-byte loads of the
// AccumFrame, one 16-byte store to the ScreenFrame, two 16-byte stores of
// zero back over the pixels just read.
void ResolveFramePacked(AccumFrame* accum, ScreenFrame* screen) {
  static_assert(kFramePixels % 8 == 0);
  const __m128i redBlueMask = _mm_set1_epi32(0xF800F0);
  const __m128i greenMask = _mm_set1_epi32(0xFC00);
  const __m128i factors = _mm_set1_epi32(0x08000001);  // 1 in each low half, 2^11 in each high half
  const __m128i zero = _mm_setzero_si128();
  __m128i* const source = reinterpret_cast<__m128i*>(accum->pixels);
  __m128i* const target = reinterpret_cast<__m128i*>(screen->pixels);
  for (int step = 0; step < kFramePixels / 8; ++step) {
    const __m128i low = PackLanes(_mm_loadu_si128(source + 2 * step), redBlueMask, greenMask, factors);
    const __m128i high = PackLanes(_mm_loadu_si128(source + 2 * step + 1), redBlueMask, greenMask, factors);
    // Signed saturating narrow to 16 bits, lower-addressed pixels first;
    // no lane exceeds 0x7FFF, so nothing saturates and doubling cannot carry.
    const __m128i words = _mm_packs_epi32(low, high);
    _mm_storeu_si128(target + step, _mm_add_epi16(words, words));
    _mm_storeu_si128(source + 2 * step, zero);
    _mm_storeu_si128(source + 2 * step + 1, zero);
  }
}

#endif
