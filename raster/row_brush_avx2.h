// The eight-lane row brush: 256-bit chunks of eight pixels, the brush's
// patterns and run edges kept in registers, and the batch's shape keys
// eight lines at a time. Included by the files built for AVX2 and
// for AVX-512 (internal linkage, so that neither file's instructions stand
// in for the other's at link time); include only from such files.
#pragma once
#include <immintrin.h>

#include <cstddef>

#include "raster/line_order.h"
#include "raster/row_brush.h"
#include "raster/white_core.h"

namespace {

struct Avx2Brush;

// Eight pixels a chunk.
struct Avx2PixelLanes {
  using Vec = __m256i;
  using Brush = Avx2Brush;
  static constexpr int32_t kLanes = 8;
  static Vec Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(uint32_t* p, Vec v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static Vec AddSat(Vec a, Vec b) { return _mm256_adds_epu8(a, b); }
  static Vec Choose(Vec a, Vec b, intptr_t flag) {
    return _mm256_blendv_epi8(a, b, _mm256_set1_epi32(static_cast<int>(-flag)));
  }
};

// Lane i of a run's rising edge is word min(i + j, 7) of
// h, h+c, h+2c, full, full, full, full, full, for j = min(fromLo, 3).
alignas(32) constexpr int32_t kRiseIndex[4][8] = {
    {0, 1, 2, 3, 4, 5, 6, 7},
    {1, 2, 3, 4, 5, 6, 7, 7},
    {2, 3, 4, 5, 6, 7, 7, 7},
    {3, 4, 5, 6, 7, 7, 7, 7},
};

// Lane i of a run's falling edge is word clamp(i + fromHi, 0, 7) of
// full, h+2c, h+c, h, 0, 0, 0, 0: fromHi + i columns past the last position
// the brush still reaches with 3 - (fromHi + i) of its columns. Row t is for
// fromHi = t - 8; every fromHi below -8 reads as row 0 (all full), every one
// above 4 as row 12 (all 0: a chunk past the row's sums).
alignas(32) constexpr int32_t kFallIndex[13][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 1},
    {0, 0, 0, 0, 0, 0, 1, 2},
    {0, 0, 0, 0, 0, 1, 2, 3},
    {0, 0, 0, 0, 1, 2, 3, 4},
    {0, 0, 0, 1, 2, 3, 4, 5},
    {0, 0, 1, 2, 3, 4, 5, 6},
    {0, 1, 2, 3, 4, 5, 6, 7},
    {1, 2, 3, 4, 5, 6, 7, 7},
    {2, 3, 4, 5, 6, 7, 7, 7},
    {3, 4, 5, 6, 7, 7, 7, 7},
    {4, 5, 6, 7, 7, 7, 7, 7},
};

__m256i LoadIndex(const int32_t* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }

// The brush of one line kept in vectors (see StripBrush::RunChunk in
// row_brush.h for why the minimum of the two edges is the row's sum); the edges are placed by
// lane permutes instead of being read from memory at an offset, which would
// have to wait for the strips just stored.
struct Avx2Brush {
  // The patterns of a steep line's rows; PrepareRuns adds a flat line's.
  explicit Avx2Brush(uint32_t colour) {
    // Bit i of a blend's constant takes lane i from its second operand.
    const __m256i zero = _mm256_setzero_si256();
    c = _mm256_set1_epi32(static_cast<int>(colour));
    h = _mm256_set1_epi32(static_cast<int>(HalfColour(colour)));
    const __m256i hh = _mm256_adds_epu8(h, h);
    const __m256i cc = _mm256_adds_epu8(c, c);
    hc = _mm256_adds_epu8(h, c);
    // hh cc cc hh 0 0 0 0
    kinds[kRowDouble] = _mm256_blend_epi32(zero, _mm256_blend_epi32(hh, cc, 0x06), 0x0F);
    // h c c h 0 0 0 0
    kinds[kRowSingle] = _mm256_blend_epi32(zero, _mm256_blend_epi32(h, c, 0x06), 0x0F);
    // h hc cc hc h 0 0 0
    kinds[kRowPair] =
        _mm256_blend_epi32(zero, _mm256_blend_epi32(_mm256_blend_epi32(h, hc, 0x0A), cc, 0x04), 0x1F);
  }

  void PrepareRuns() {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i hcc = _mm256_adds_epu8(hc, c);
    const __m256i full = _mm256_adds_epu8(hcc, h);
    // h hc hcc full full full full full
    kinds[kRowRun] =
        _mm256_blend_epi32(_mm256_blend_epi32(_mm256_blend_epi32(full, h, 0x01), hc, 0x02), hcc, 0x04);
    // full hcc hc h 0 0 0 0
    fall = _mm256_blend_epi32(
        zero, _mm256_blend_epi32(_mm256_blend_epi32(_mm256_blend_epi32(full, hcc, 0x02), hc, 0x04), h, 0x08), 0x0F);
  }

  // Every pattern fits one chunk.
  __m256i Pattern(int kind, int32_t) const { return kinds[kind]; }

  // A single position or a pair has fromLo = 0 in its first chunk (the
  // identity permute) and whatever it reads in later ones is cut off by the
  // falling edge, which is 0 there.
  __m256i RunChunk(int kind, int32_t fromLo, int32_t fromHi) const {
    const __m256i rise = _mm256_permutevar8x32_epi32(kinds[kind], LoadIndex(kRiseIndex[MinInt(fromLo, 3)]));
    const __m256i drop = _mm256_permutevar8x32_epi32(fall, LoadIndex(kFallIndex[MinInt(MaxInt(fromHi, -8), 4) + 8]));
    return _mm256_min_epu8(rise, drop);
  }

  // The whole row sum of a run of 1 to 5 positions fits one chunk: lanes 0
  // to count + 2 from its first position on, the rest 0.
  static constexpr int32_t kShortRunMax = 5;
  // RunChunk(kind, 0, 1 - count), without its general parts: a chunk at a
  // run's first position needs no rising-edge permute, and one or two
  // positions are their own patterns (nowhere above the falling edge).
  void PrepareShortRuns() {
    shortRuns[1] = kinds[kRowSingle];
    shortRuns[2] = kinds[kRowPair];
    for (int32_t count = 3; count <= kShortRunMax; ++count) {
      shortRuns[count] =
          _mm256_min_epu8(kinds[kRowRun], _mm256_permutevar8x32_epi32(fall, LoadIndex(kFallIndex[1 - count + 8])));
    }
  }
  __m256i ShortRun(intptr_t count, int32_t) const { return shortRuns[count]; }

  __m256i c, h, hc;  // colour, half colour and their sum, in every lane
  __m256i kinds[4];
  __m256i fall;  // the falling edge
  __m256i shortRuns[kShortRunMax + 1];  // by count; 0 unused
};

// ShapeKeys<8> eight lines at a time, by the same single-precision
// arithmetic in every lane. Each line's first four words are read as they
// lie (no gathers, which are slow on some processors) and the differences
// of two lines transposed into lanes.
void ShapeKeysAvx2(const ClippedLine* lines, int count, uint16_t* keyOf) {
  static_assert(offsetof(ClippedLine, x1) == 0 && offsetof(ClippedLine, y2) == 12,
                "x1 y1 x2 y2 are read as one 128-bit word");
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    // dx, dy of lines k and k + 1: (x2 y2 of both) - (x1 y1 of both).
    auto differences = [&](int k) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&lines[i + k]));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&lines[i + k + 1]));
      return _mm_castsi128_ps(_mm_sub_epi32(_mm_unpackhi_epi64(a, b), _mm_unpacklo_epi64(a, b)));
    };
    const __m128 d01 = differences(0), d23 = differences(2), d45 = differences(4), d67 = differences(6);
    const __m256i dx = _mm256_castps_si256(_mm256_set_m128(_mm_shuffle_ps(d45, d67, _MM_SHUFFLE(2, 0, 2, 0)),
                                                           _mm_shuffle_ps(d01, d23, _MM_SHUFFLE(2, 0, 2, 0))));
    const __m256i dy = _mm256_castps_si256(_mm256_set_m128(_mm_shuffle_ps(d45, d67, _MM_SHUFFLE(3, 1, 3, 1)),
                                                           _mm_shuffle_ps(d01, d23, _MM_SHUFFLE(3, 1, 3, 1))));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i adx = _mm256_abs_epi32(dx);
    const __m256i ady = _mm256_abs_epi32(dy);
    const __m256i flat = _mm256_cmpgt_epi32(adx, ady);
    // EstimatedLongestRow: min(2 * run, |dx|), or |dx| when dy is 0.
    const __m256 quotient = _mm256_div_ps(_mm256_cvtepi32_ps(adx), _mm256_cvtepi32_ps(_mm256_max_epi32(ady, one)));
    const __m256i run = _mm256_add_epi32(_mm256_cvttps_epi32(quotient), one);
    const __m256i longest = _mm256_blendv_epi8(adx, _mm256_min_epi32(_mm256_add_epi32(run, run), adx),
                                               _mm256_cmpgt_epi32(ady, zero));
    // 1 for at most five positions, else the chunks of eight, at most 7;
    // 0 for a steep line.
    __m256i shapeClass = _mm256_srli_epi32(_mm256_add_epi32(longest, _mm256_set1_epi32(3 + 7)), 3);
    shapeClass = _mm256_blendv_epi8(shapeClass, one, _mm256_cmpgt_epi32(_mm256_set1_epi32(6), longest));
    shapeClass = _mm256_and_si256(_mm256_min_epi32(shapeClass, _mm256_set1_epi32(7)), flat);
    const __m256i kind = _mm256_or_si256(
        _mm256_or_si256(_mm256_andnot_si256(flat, _mm256_set1_epi32(4)),
                        _mm256_and_si256(_mm256_cmpgt_epi32(dx, zero), _mm256_set1_epi32(2))),
        _mm256_and_si256(_mm256_cmpgt_epi32(dy, zero), one));
    const __m256i key = _mm256_or_si256(
        _mm256_or_si256(_mm256_slli_epi32(kind, kShapeKindShift), _mm256_slli_epi32(shapeClass, kShapeClassShift)),
        _mm256_min_epi32(ady, _mm256_set1_epi32(kShapeRowsMax)));
    // Eight 16-bit keys: pack the two halves, then take lanes 0 and 2.
    const __m256i packed = _mm256_packus_epi32(key, key);
    const __m128i eight = _mm256_castsi256_si128(_mm256_permute4x64_epi64(packed, 0x08));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(keyOf + i), eight);
  }
  for (; i < count; ++i) keyOf[i] = static_cast<uint16_t>(ShapeKey<8>(lines[i]));
}

// DrawLineBatch with this brush on Lanes: the lines in the order of their
// shapes, the short ones inside the white core left out (white_core.h).
template <class Lanes>
void DrawBatchByRows(const ClippedLine* lines, int count) {
  DrawBatchAroundWhiteCore(lines, count, [](const ClippedLine* part, int partCount) {
    DrawByShapeWith(part, partCount, ShapeKeysAvx2,
                    [](const ClippedLine& l) { DrawLineByRows<Lanes>(l.x1, l.y1, l.x2, l.y2, l.colour); });
  });
}

}  // namespace
