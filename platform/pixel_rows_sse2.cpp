// SSE2, part of x86-64's base instruction set.
#include "platform/pixel_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace {

// Eight RGB565 pixels in 16-bit lanes to their 0x00RRGGBB words. Each
// channel is moved to the top of its lane and multiplied, keeping the high
// half: v << 11 times 264 gives 8.25 v, whose whole part is the 5-bit v
// with its top bits repeated; green, at v << 5, times 8320 gives 4.0625 v.
void WidenEight(__m128i pixels, __m128i* low, __m128i* high) {
  const __m128i red = _mm_mulhi_epu16(_mm_and_si128(pixels, _mm_set1_epi16(short(0xF800))), _mm_set1_epi16(264));
  const __m128i green = _mm_mulhi_epu16(_mm_and_si128(pixels, _mm_set1_epi16(0x07E0)), _mm_set1_epi16(8320));
  const __m128i blue = _mm_mulhi_epu16(_mm_slli_epi16(pixels, 11), _mm_set1_epi16(264));
  const __m128i greenBlue = _mm_or_si128(blue, _mm_slli_epi16(green, 8));
  *low = _mm_unpacklo_epi16(greenBlue, red);
  *high = _mm_unpackhi_epi16(greenBlue, red);
}

}  // namespace

void WidenRowSse2(const uint8_t* source, uint32_t* out, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    __m128i low, high;
    WidenEight(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 2 * i)), &low, &high);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), high);
  }
  WidenRowScalar(source + 2 * i, out + i, count - i);
}

#endif
