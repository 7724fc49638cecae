// Compiled with AVX2 enabled; reached only through the table of
// platform/pixel_rows.cpp once the processor has been checked for AVX2.
#include "platform/pixel_rows.h"

#if defined(LIGHTSOURCE_PIXEL_ROWS_AVX2)
#include <immintrin.h>

namespace {

// Sixteen pixels at once, as the SSE2 twin does eight (see there). The
// unpacks work within each 128-bit half, so the halves are put in place by
// a permute of the 64-bit quarters first.
void WidenSixteen(__m256i pixels, __m256i* low, __m256i* high) {
  pixels = _mm256_permute4x64_epi64(pixels, 0xD8);
  const __m256i red =
      _mm256_mulhi_epu16(_mm256_and_si256(pixels, _mm256_set1_epi16(short(0xF800))), _mm256_set1_epi16(264));
  const __m256i green =
      _mm256_mulhi_epu16(_mm256_and_si256(pixels, _mm256_set1_epi16(0x07E0)), _mm256_set1_epi16(8320));
  const __m256i blue = _mm256_mulhi_epu16(_mm256_slli_epi16(pixels, 11), _mm256_set1_epi16(264));
  const __m256i greenBlue = _mm256_or_si256(blue, _mm256_slli_epi16(green, 8));
  *low = _mm256_unpacklo_epi16(greenBlue, red);
  *high = _mm256_unpackhi_epi16(greenBlue, red);
}

}  // namespace

void WidenRowAvx2(const uint8_t* source, uint32_t* out, int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    __m256i low, high;
    WidenSixteen(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 2 * i)), &low, &high);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), low);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 8), high);
  }
  WidenRowScalar(source + 2 * i, out + i, count - i);
}

// Eight columns at a time: where they lie within eight pixels of the
// first (always, where the row is enlarged), one load of those eight
// pixels and one shuffle by the columns' distances from the first; else
// one at a time.
void PickColumnsAvx2(const uint32_t* pixels, const int32_t* columns, int count, uint32_t* out) {
  int t = 0;
  for (; t + 8 <= count; t += 8) {
    const int first = columns[t];
    if (columns[t + 7] - first < 8) {
      const __m256i window = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + first));
      const __m256i lanes = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + t)),
                                             _mm256_set1_epi32(first));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + t), _mm256_permutevar8x32_epi32(window, lanes));
    } else {
      PickColumnsScalar(pixels, columns + t, 8, out + t);
    }
  }
  PickColumnsScalar(pixels, columns + t, count - t, out + t);
}

#endif
