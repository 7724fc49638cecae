// StampLogoAvx512: the stamp sixteen pixels at a time, each a masked store
// of only the solid pixels' grey, so the frame is never read.
#include "effect/scene_stamp.h"

#if defined(LIGHTSOURCE_AVX512_BUILT)

#include <immintrin.h>

static_assert((kStampEnd - kStampFirst) % 16 == 0, "the stamp is taken sixteen pixels at a time");

void StampLogoAvx512(uint32_t* pixels, const uint8_t* logo) {
  const __m512i grey = _mm512_set1_epi32(0x010101);
  for (int n = kStampFirst; n < kStampEnd; n += 16) {
    const __m512i v = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(logo + n)));
    const __mmask16 solid = _mm512_test_epi32_mask(v, v);
    _mm512_mask_storeu_epi32(pixels + n, solid, _mm512_mullo_epi32(v, grey));
  }
}

#endif  // LIGHTSOURCE_AVX512_BUILT
