// The four-lane twin of ClipLine for lines that start inside the window,
// written once for any four-lane double type L (double_lanes_sse2.h,
// double_lanes_avx2.h) and instantiated by clip_line_sse2.cpp and
// clip_line_avx2.cpp, which are built for different instruction sets: so
// everything here has internal linkage, and no function of one may stand in
// for the other's at link time.
#pragma once
#include <emmintrin.h>

#include <cstdint>

#include "raster/clip_line.h"

namespace {

// What ClipLine makes of four lines that start inside a clip window of
// valid brush positions and end within +-20,000: ClipLine moves
// the outside end onto the vertical edge it lies beyond, if any, then onto
// the horizontal edge it still lies beyond, if any; each move adds to the
// other coordinate (q - p) * (e - pa) / (qa - pa), the product first, the
// quotient truncated toward zero; then the line is accepted. The products
// stay below 20,316 * 20,238 < 2^31, so ClipLine's 32-bit arithmetic never
// wraps, and in double they are exact. A quotient is at most 20,316 in
// size and, unless it is a whole number, at least 1 / 20,316 from one,
// far more than the rounding of the division can move it: truncated, it
// is the integer quotient. A line already inside is left as it is, so a
// line may be taken twice.
template <typename L>
void ClipOutsideEnds4(ClippedLine* lines, const ClipRect& w) {
  using V = typename L::V;
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&lines[0]));  // x1 y1 x2 y2
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&lines[1]));
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&lines[2]));
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&lines[3]));
  const __m128i starts01 = _mm_unpacklo_epi32(a, b);  // x1a x1b y1a y1b
  const __m128i starts23 = _mm_unpacklo_epi32(c, d);
  const V x1 = L::FromInts(_mm_unpacklo_epi64(starts01, starts23));
  const V y1 = L::FromInts(_mm_unpackhi_epi64(starts01, starts23));
  const __m128i ends01 = _mm_unpackhi_epi32(a, b);  // x2a x2b y2a y2b
  const __m128i ends23 = _mm_unpackhi_epi32(c, d);
  V x2 = L::FromInts(_mm_unpacklo_epi64(ends01, ends23));
  V y2 = L::FromInts(_mm_unpackhi_epi64(ends01, ends23));
  // Lanes that do not move may divide by 0; their quotient is not used.
  auto quotient = [](V num, V den) { return L::FromInts(L::Truncate(L::Div(num, den))); };

  // The end moves onto the edge of axis a it lies beyond, if any, and the
  // step goes to its other coordinate b: first across x, then across y.
  auto moveOntoEdge = [&](V& a2, V& b2, V a1, V b1, int32_t lowest, int32_t highest) {
    const V below = L::Less(a2, L::Set(lowest));
    const V above = L::Greater(a2, L::Set(highest));
    const V edge = L::Blend(L::Set(lowest), L::Set(highest), above);
    const V step = quotient(L::Mul(L::Sub(b1, b2), L::Sub(edge, a2)), L::Sub(a1, a2));
    const V moves = L::Or(below, above);
    b2 = L::Blend(b2, L::Add(b2, step), moves);
    a2 = L::Blend(a2, edge, moves);
  };
  moveOntoEdge(x2, y2, x1, y1, w.xmin, w.xmax);
  moveOntoEdge(y2, x2, y1, x1, w.ymin, w.ymax);

  const __m128i xs = L::Truncate(x2);
  const __m128i ys = L::Truncate(y2);
  const __m128 clipped01 = _mm_castsi128_ps(_mm_unpacklo_epi32(xs, ys));  // x2a y2a x2b y2b
  const __m128 clipped23 = _mm_castsi128_ps(_mm_unpackhi_epi32(xs, ys));
  _mm_storel_pi(reinterpret_cast<__m64*>(&lines[0].x2), clipped01);
  _mm_storeh_pi(reinterpret_cast<__m64*>(&lines[1].x2), clipped01);
  _mm_storel_pi(reinterpret_cast<__m64*>(&lines[2].x2), clipped23);
  _mm_storeh_pi(reinterpret_cast<__m64*>(&lines[3].x2), clipped23);
}

// lines[0 .. count - 1], four at a time; when count is no multiple of four
// the last four overlap the group before, or reach before lines[0] (see
// ClipOutsideEndsSse2 in clip_line.h).
template <typename L>
void ClipOutsideEnds(ClippedLine* lines, int count, const ClipRect& w) {
  ClippedLine* const end = lines + count;
  for (ClippedLine* group = lines; group < end; group += 4) {
    ClipOutsideEnds4<L>(group + 4 <= end ? group : end - 4, w);
  }
}

}  // namespace
