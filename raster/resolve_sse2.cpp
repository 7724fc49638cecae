#include "raster/packed_target.h"
#include "raster/resolve_frame.h"

#if defined(LIGHTSOURCE_PACKED_SSE2)
#include <emmintrin.h>

namespace {

// ResolvePixel in four 32-bit lanes, before the doubling: at most 0x7FFF.
__m128i PackLanes(__m128i v, __m128i blueMask, __m128i greenMask, __m128i redMask) {
  const __m128i blue = _mm_srli_epi32(_mm_and_si128(v, blueMask), 4);
  const __m128i green = _mm_srli_epi32(_mm_and_si128(v, greenMask), 6);
  const __m128i red = _mm_srli_epi32(_mm_and_si128(v, redMask), 9);
  return _mm_or_si128(_mm_or_si128(red, green), blue);
}

}  // namespace

// Eight pixels a step, in address order: two 16-byte loads of the
// AccumFrame, one 16-byte store to the ScreenFrame, two 16-byte stores of
// zero back over the pixels just read.
void ResolveFramePacked(AccumFrame* accum, ScreenFrame* screen) {
  static_assert(kFramePixels % 8 == 0);
  const __m128i blueMask = _mm_set1_epi32(0xF8);
  const __m128i greenMask = _mm_set1_epi32(0xFC00);
  const __m128i redMask = _mm_set1_epi32(0xF80000);
  const __m128i zero = _mm_setzero_si128();
  __m128i* const source = reinterpret_cast<__m128i*>(accum->pixels);
  __m128i* const target = reinterpret_cast<__m128i*>(screen->pixels);
  for (int step = 0; step < kFramePixels / 8; ++step) {
    const __m128i low = PackLanes(_mm_loadu_si128(source + 2 * step), blueMask, greenMask, redMask);
    const __m128i high = PackLanes(_mm_loadu_si128(source + 2 * step + 1), blueMask, greenMask, redMask);
    // Signed saturating narrow to 16 bits, lower-addressed pixels first;
    // no lane exceeds 0x7FFF, so nothing saturates and doubling cannot carry.
    const __m128i words = _mm_packs_epi32(low, high);
    _mm_storeu_si128(target + step, _mm_add_epi16(words, words));
    _mm_storeu_si128(source + 2 * step, zero);
    _mm_storeu_si128(source + 2 * step + 1, zero);
  }
}

#endif
