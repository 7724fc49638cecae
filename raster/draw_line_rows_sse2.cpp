#include "raster/draw_line.h"
#include "raster/packed_target.h"

#if defined(LIGHTSOURCE_PACKED_SSE2)
#include <emmintrin.h>

#include <cstddef>

#include "raster/line_order.h"
#include "raster/row_brush.h"
#include "raster/white_core.h"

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

// |v| in each lane (SSE2 has no absolute value of 32-bit lanes).
__m128i Magnitude(__m128i v) {
  const __m128i sign = _mm_srai_epi32(v, 31);
  return _mm_sub_epi32(_mm_xor_si128(v, sign), sign);
}

// DirectionBucket four lines at a time, by the same single-precision
// arithmetic in every lane; as DirectionBucketsAvx2 (row_brush_avx2.h)
// does eight at a time.
__m128i DirectionBuckets4(const ClippedLine* lines) {
  // dx, dy of lines k and k + 1: (x2 y2 of both) - (x1 y1 of both).
  auto differences = [lines](int k) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&lines[k]));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&lines[k + 1]));
    return _mm_castsi128_ps(_mm_sub_epi32(_mm_unpackhi_epi64(a, b), _mm_unpacklo_epi64(a, b)));
  };
  const __m128 d01 = differences(0), d23 = differences(2);
  const __m128i dx = _mm_castps_si128(_mm_shuffle_ps(d01, d23, _MM_SHUFFLE(2, 0, 2, 0)));
  const __m128i dy = _mm_castps_si128(_mm_shuffle_ps(d01, d23, _MM_SHUFFLE(3, 1, 3, 1)));
  const __m128i span = _mm_add_epi32(Magnitude(dx), Magnitude(dy));
  // span, or 1 for a line of no length
  const __m128i divisor = _mm_sub_epi32(span, _mm_cmpeq_epi32(span, _mm_setzero_si128()));
  const __m128 quotient = _mm_div_ps(_mm_mul_ps(_mm_cvtepi32_ps(dy), _mm_set1_ps(64.0f)), _mm_cvtepi32_ps(divisor));
  const __m128i q = _mm_cvttps_epi32(quotient);
  const __m128i left = _mm_srai_epi32(dx, 31);
  __m128i bucket = _mm_add_epi32(_mm_set1_epi32(64), _mm_and_si128(left, _mm_set1_epi32(128)));
  bucket = _mm_add_epi32(bucket, _mm_sub_epi32(_mm_xor_si128(q, left), left));
  // At most 256, so one compare keeps it below kDirectionBuckets.
  static_assert(kDirectionBuckets == 256);
  return _mm_add_epi32(bucket, _mm_cmpgt_epi32(bucket, _mm_set1_epi32(kDirectionBuckets - 1)));
}

void DirectionBucketsSse2(const ClippedLine* lines, int count, uint16_t* bucketOf) {
  static_assert(offsetof(ClippedLine, x1) == 0 && offsetof(ClippedLine, y2) == 12,
                "x1 y1 x2 y2 are read as one 128-bit word");
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    // Every bucket lies within 0..255: the signed narrow keeps it.
    const __m128i eight = _mm_packs_epi32(DirectionBuckets4(lines + i), DirectionBuckets4(lines + i + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bucketOf + i), eight);
  }
  for (; i < count; ++i) bucketOf[i] = static_cast<uint16_t>(DirectionBucket(lines[i]));
}

}  // namespace

void DrawLineRows(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  DrawLineByRows<Sse2PixelLanes>(x1, y1, x2, y2, colour);
}

void DrawLineBatchRows(const ClippedLine* lines, int count) {
  DrawBatchAroundWhiteCore(lines, count, [](const ClippedLine* part, int partCount) {
    DrawByDirectionWith(part, partCount, DirectionBucketsSse2, [](const ClippedLine& l) {
      DrawLineByRows<Sse2PixelLanes>(l.x1, l.y1, l.x2, l.y2, l.colour);
    });
  });
}

#endif
