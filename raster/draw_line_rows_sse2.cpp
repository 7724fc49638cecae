#include "raster/draw_line.h"
#include "raster/packed_target.h"

#if defined(LIGHTSOURCE_PACKED_SSE2)
#include <emmintrin.h>

#include "raster/row_brush.h"

namespace {

// Four pixels a chunk.
struct Sse2Lanes {
  using Brush = StripBrush<Sse2Lanes>;
  using Vec = __m128i;
  static constexpr int32_t kLanes = 4;
  static Vec Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(uint32_t* p, Vec v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static Vec AddSat(Vec a, Vec b) { return _mm_adds_epu8(a, b); }
  static Vec Min(Vec a, Vec b) { return _mm_min_epu8(a, b); }

  static Vec Words(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return _mm_setr_epi32(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
  }
  // The layout is described in row_brush.h; with four lanes the run's rising
  // edge is read up to word 6 of its slot and the right strip up to word 9.
  static void BuildStrips(uint32_t colour, uint32_t* left, uint32_t* right) {
    const BrushWords w = MakeBrushWords(colour);
    const Vec zero = _mm_setzero_si128();
    const Vec full = Words(w.full, w.full, w.full, w.full);
    Store(left + 0, Words(w.hh, w.cc, w.cc, w.hh));
    Store(left + 4, zero);
    Store(left + 8, Words(w.h, w.c, w.c, w.h));
    Store(left + 12, zero);
    Store(left + 16, Words(w.h, w.hc, w.cc, w.hc));
    Store(left + 20, Words(w.h, 0, 0, 0));
    Store(left + 24, Words(w.h, w.hc, w.hcc, w.full));
    Store(left + 28, full);
    Store(right + 0, full);
    Store(right + 4, Words(w.hcc, w.hc, w.h, 0));
    Store(right + 8, zero);
  }
};

}  // namespace

void DrawLineRows(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  DrawLineByRows<Sse2Lanes>(x1, y1, x2, y2, colour);
}

#endif
