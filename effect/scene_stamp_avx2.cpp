// StampLogoAvx2: the stamp eight pixels at a time.
#include "effect/scene_stamp.h"

#if defined(LIGHTSOURCE_AVX2_BUILT)

#include <immintrin.h>

// The loop has no scalar tail: 45 rows of 320 make 14400 pixels, 1800 full steps, and a remainder
// would be stored past kStampEnd.
static_assert((kStampEnd - kStampFirst) % 8 == 0, "the stamp is taken eight pixels at a time");

void StampLogoAvx2(uint32_t* pixels, const uint8_t* logo) {
  const __m256i grey = _mm256_set1_epi32(0x010101);
  for (int n = kStampFirst; n < kStampEnd; n += 8) {
    const __m256i v = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(logo + n)));
    const __m256i hole = _mm256_cmpeq_epi32(v, _mm256_setzero_si256());
    __m256i* out = reinterpret_cast<__m256i*>(pixels + n);
    // All eight pixels are written back; where hole is set, the blend picks the value just loaded.
    _mm256_storeu_si256(out, _mm256_blendv_epi8(_mm256_mullo_epi32(v, grey), _mm256_loadu_si256(out), hole));
  }
}

#endif  // LIGHTSOURCE_AVX2_BUILT
