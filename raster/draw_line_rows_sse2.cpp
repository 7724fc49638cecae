#include "raster/draw_line.h"
#include "raster/packed_target.h"

#if defined(LIGHTSOURCE_PACKED_SSE2)
#include <emmintrin.h>

#include "raster/row_brush.h"

namespace {

// Four pixels a chunk.
struct Sse2PixelLanes {
  using Brush = StripBrush<Sse2PixelLanes>;
  using Vec = __m128i;
  static constexpr int32_t kLanes = 4;
  static Vec Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(uint32_t* p, Vec v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static Vec AddSat(Vec a, Vec b) { return _mm_adds_epu8(a, b); }
  static Vec Min(Vec a, Vec b) { return _mm_min_epu8(a, b); }
  static void AddLowWords(uint32_t* p, Vec v) {
    const __m128i words = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_adds_epu8(words, v));
  }

  // The brush words (BrushWords in row_brush.h), each in every lane,
  // summed by the vector unit rather than word by word.
  struct Sums {
    Vec h, c, hh, cc, hc, hcc, full;
  };
  static Sums MakeSums(uint32_t colour) {
    return MakeBrushSums<Sums>(_mm_set1_epi32(static_cast<int>(HalfColour(colour))),
                               _mm_set1_epi32(static_cast<int>(colour)), AddSat);
  }
  // The first lanes of a, b, c and d, in that order.
  static Vec Words(Vec a, Vec b, Vec c, Vec d) {
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(a, b), _mm_unpacklo_epi32(c, d));
  }
  // The layout is described in row_brush.h; with four lanes the run's rising
  // edge is read up to word 6 of its slot and the right strip up to word 9.
  static void BuildPatterns(const Sums& s, uint32_t* left) {
    const Vec zero = _mm_setzero_si128();
    Store(left + 0, Words(s.hh, s.cc, s.cc, s.hh));
    Store(left + 4, zero);
    Store(left + 8, Words(s.h, s.c, s.c, s.h));
    Store(left + 12, zero);
    Store(left + 16, Words(s.h, s.hc, s.cc, s.hc));
    Store(left + 20, Words(s.h, zero, zero, zero));
  }
  static void BuildRuns(const Sums& s, uint32_t* left, uint32_t* right) {
    const Vec zero = _mm_setzero_si128();
    Store(left + 24, Words(s.h, s.hc, s.hcc, s.full));
    Store(left + 28, s.full);
    Store(right + 0, s.full);
    Store(right + 4, Words(s.hcc, s.hc, s.h, zero));
    Store(right + 8, zero);
  }
};

}  // namespace

void DrawLineRows(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  DrawLineByRows<Sse2PixelLanes>(x1, y1, x2, y2, colour);
}

#endif
