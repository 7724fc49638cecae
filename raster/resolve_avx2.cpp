// Compiled with AVX2 enabled; reached only through the kernel-set table
// (effect/kernel_sets.cpp) after the processor has been checked for AVX2.
#include "raster/packed_target.h"
#include "raster/resolve_frame.h"

#if defined(LIGHTSOURCE_AVX2_BUILT)
#include <immintrin.h>

namespace {

// ResolvePixel in eight 32-bit lanes, before the doubling: at most 0x7FFF.
// Worked out as 16 times that value, as in the SSE2 twin: one multiply-add
// places blue's and red's top bits, a shift green's, then down by 4.
__m256i PackLanes(__m256i v, __m256i redBlueMask, __m256i greenMask, __m256i factors) {
  const __m256i redBlue = _mm256_madd_epi16(_mm256_and_si256(v, redBlueMask), factors);
  const __m256i green = _mm256_srli_epi32(_mm256_and_si256(v, greenMask), 2);
  return _mm256_srli_epi32(_mm256_or_si256(redBlue, green), 4);
}

}  // namespace

// Sixteen pixels a step, in address order: two 32-byte loads of the
// AccumFrame, one 32-byte store to the ScreenFrame, two 32-byte stores of
// zero back over the pixels just read.
void ResolveFrameAvx2(AccumFrame* accum, ScreenFrame* screen) {
  static_assert(kFramePixels % 16 == 0);
  const __m256i redBlueMask = _mm256_set1_epi32(0xF800F0);
  const __m256i greenMask = _mm256_set1_epi32(0xFC00);
  const __m256i factors = _mm256_set1_epi32(0x08000001);  // 1 in each low half, 2^11 in each high half
  const __m256i zero = _mm256_setzero_si256();
  __m256i* const source = reinterpret_cast<__m256i*>(accum->pixels);
  __m256i* const target = reinterpret_cast<__m256i*>(screen->pixels);
  for (int step = 0; step < kFramePixels / 16; ++step) {
    const __m256i low = PackLanes(_mm256_loadu_si256(source + 2 * step), redBlueMask, greenMask, factors);
    const __m256i high = PackLanes(_mm256_loadu_si256(source + 2 * step + 1), redBlueMask, greenMask, factors);
    // The signed saturating narrow works within each 128-bit half, giving
    // pixels 0-3, 8-11, 4-7, 12-15; the 64-bit permute puts them back in
    // address order. No lane exceeds 0x7FFF, so nothing saturates and the
    // doubling cannot carry.
    const __m256i words = _mm256_permute4x64_epi64(_mm256_packs_epi32(low, high), 0xD8);
    _mm256_storeu_si256(target + step, _mm256_add_epi16(words, words));
    _mm256_storeu_si256(source + 2 * step, zero);
    _mm256_storeu_si256(source + 2 * step + 1, zero);
  }
}

#endif
