// Compiled with AVX-512 F, BW and VL enabled; reached only through the
// kernel-set table (effect/kernel_sets.cpp) after the processor has been
// checked for them.
#include "raster/resolve_frame.h"

#if defined(LIGHTSOURCE_AVX512_BUILT)
#include <immintrin.h>

namespace {

// ResolvePixel in sixteen 32-bit lanes, before the doubling: at most
// 0x7FFF. Worked out as 16 times that value, as in the SSE2 twin: one
// multiply-add places blue's and red's top bits, a shift green's, then down
// by 4.
__m512i PackLanes(__m512i v, __m512i redBlueMask, __m512i greenMask, __m512i factors) {
  const __m512i redBlue = _mm512_madd_epi16(_mm512_and_si512(v, redBlueMask), factors);
  const __m512i green = _mm512_srli_epi32(_mm512_and_si512(v, greenMask), 2);
  return _mm512_srli_epi32(_mm512_or_si512(redBlue, green), 4);
}

}  // namespace

// Thirty-two pixels a step, in address order: two 64-byte loads of the
// AccumFrame, one 64-byte store to the ScreenFrame, two 64-byte stores of
// zero back over the pixels just read; each a whole cache line in frames
// made by CreateAccumFrame and CreateScreenFrame, which align them to 64
// bytes.
void ResolveFrameAvx512(AccumFrame* accum, ScreenFrame* screen) {
  static_assert(kFramePixels % 32 == 0);
  const __m512i redBlueMask = _mm512_set1_epi32(0xF800F0);
  const __m512i greenMask = _mm512_set1_epi32(0xFC00);
  const __m512i factors = _mm512_set1_epi32(0x08000001);  // 1 in each low half, 2^11 in each high half
  // The signed saturating narrow works within each 128-bit quarter, giving
  // pixels 0-3, 16-19, 4-7, 20-23, ...; this 64-bit permute puts them back
  // in address order.
  const __m512i order = _mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7);
  const __m512i zero = _mm512_setzero_si512();
  __m512i* const source = reinterpret_cast<__m512i*>(accum->pixels);
  __m512i* const target = reinterpret_cast<__m512i*>(screen->pixels);
  for (int step = 0; step < kFramePixels / 32; ++step) {
    const __m512i low = PackLanes(_mm512_loadu_si512(source + 2 * step), redBlueMask, greenMask, factors);
    const __m512i high = PackLanes(_mm512_loadu_si512(source + 2 * step + 1), redBlueMask, greenMask, factors);
    // No lane exceeds 0x7FFF, so nothing saturates and the doubling cannot
    // carry.
    const __m512i words = _mm512_permutexvar_epi64(order, _mm512_packs_epi32(low, high));
    _mm512_storeu_si512(target + step, _mm512_add_epi16(words, words));
    _mm512_storeu_si512(source + 2 * step, zero);
    _mm512_storeu_si512(source + 2 * step + 1, zero);
  }
}

#endif
