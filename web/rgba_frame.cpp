/*
 * Widens a frame of RGB565 pixels to 32-bit RGBA, by a plain loop or by an SSE2 loop that must
 * give identical bytes. Callers enter through ConvertToRgba, which picks a loop by a constant
 * fixed at build time. The loops keep no state, so a change to the widening in one has to be made
 * in the other.
 */
#include "web/rgba_frame.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

}  // namespace

void ConvertToRgbaScalar(const ScreenFrame& screen, RgbaFrame* rgba) {
  for (int i = 0; i < kFramePixels; ++i) {
    uint32_t v = screen.pixels[i];
    uint32_t r = v >> 11;
    uint32_t g = (v >> 5) & 0x3F;
    uint32_t b = v & 0x1F;
    // A 5-bit 0x10 becomes 0x80 | 0x04 = 0x84.
    uint32_t red = (r << 3) | (r >> 2);
    uint32_t green = (g << 2) | (g >> 4);
    uint32_t blue = (b << 3) | (b >> 2);
    // Red sits in the lowest byte, so it comes first in memory on a little-endian machine.
    rgba->pixels[i] = kOpaque | blue << 16 | green << 8 | red;
  }
}

#if defined(__SSE2__)

const int kRgbaPackedBuilt = 1;

void ConvertToRgbaPacked(const ScreenFrame& screen, RgbaFrame* rgba) {
  const __m128i topFive = _mm_set1_epi16(0xF8);
  const __m128i topSix = _mm_set1_epi16(0xFC);
  const __m128i lowTwo = _mm_set1_epi16(0x03);
  const __m128i lowThree = _mm_set1_epi16(0x07);
  const __m128i alpha = _mm_set1_epi16(static_cast<short>(0xFF00));
  const auto* in = reinterpret_cast<const __m128i*>(screen.pixels);
  auto* out = reinterpret_cast<__m128i*>(rgba->pixels);
  // There is no tail loop, so a remainder would be left unconverted.
  static_assert(kFramePixels % 8 == 0);
  for (int i = 0; i < kFramePixels / 8; ++i) {
    // Eight RGB565 words; each field is widened in its own 16-bit lane, the
    // field shifted to the top of the byte, its top bits repeated below.
    __m128i v = _mm_loadu_si128(in + i);
    // The shift by 13 fills with zeros and leaves just red's top three bits, so it needs no mask.
    __m128i red = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(v, 8), topFive), _mm_srli_epi16(v, 13));
    __m128i green = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(v, 3), topSix),
                                 _mm_and_si128(_mm_srli_epi16(v, 9), lowTwo));
    __m128i blue = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(v, 3), topFive),
                                _mm_and_si128(_mm_srli_epi16(v, 2), lowThree));
    // Red and green, then blue and alpha, as byte pairs; interleaved, each
    // pixel's four bytes.
    __m128i redGreen = _mm_or_si128(red, _mm_slli_epi16(green, 8));
    __m128i blueAlpha = _mm_or_si128(blue, alpha);
    // Eight pixels in make 32 bytes out, hence two stores: the low half holds pixels 0 to 3, the
    // high half 4 to 7.
    _mm_storeu_si128(out + 2 * i, _mm_unpacklo_epi16(redGreen, blueAlpha));
    _mm_storeu_si128(out + 2 * i + 1, _mm_unpackhi_epi16(redGreen, blueAlpha));
  }
}

#else

const int kRgbaPackedBuilt = 0;

// Keeps the symbol defined without SSE2, so the call in ConvertToRgba still links.
void ConvertToRgbaPacked(const ScreenFrame& screen, RgbaFrame* rgba) { ConvertToRgbaScalar(screen, rgba); }

#endif

void ConvertToRgba(const ScreenFrame& screen, RgbaFrame* rgba) {
  if (kRgbaPackedBuilt) {
    ConvertToRgbaPacked(screen, rgba);
  } else {
    ConvertToRgbaScalar(screen, rgba);
  }
}
