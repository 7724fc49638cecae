// Four doubles in two 128-bit SSE2 halves, with the lane operations the
// four-lane code (clip_line_vector.h, effect/scene_rays_vector.h) is written
// against. Every four-lane double type supplies the same set:
//   V                              four doubles
//   Set(d), Add, Sub, Mul, Div, And, Or, Xor
//   Greater(a, b), Less(a, b)      all-ones lanes where true (ordered: NaN false)
//   Ordered(a)                     all-ones lanes where a is not NaN
//   Blend(a, b, mask)              b where mask, else a
//   Widen(__m128)  / Narrow(V)     single to double / double to single (round to nearest)
//   Truncate(V) -> __m128i         toward zero, to 32-bit integers
//   FromInts(__m128i)              32-bit integers to double
//   NarrowMask(V) -> __m128i       the lane masks on 32-bit lanes
// Internal linkage: the files including it are built for different
// instruction sets.
#pragma once
#include <emmintrin.h>

namespace {

struct Sse2DoubleLanes {
  struct V {
    __m128d lo, hi;  // lanes 0 and 1, lanes 2 and 3
  };
  static V Set(double d) { return {_mm_set1_pd(d), _mm_set1_pd(d)}; }
  static V Add(V a, V b) { return {_mm_add_pd(a.lo, b.lo), _mm_add_pd(a.hi, b.hi)}; }
  static V Sub(V a, V b) { return {_mm_sub_pd(a.lo, b.lo), _mm_sub_pd(a.hi, b.hi)}; }
  static V Mul(V a, V b) { return {_mm_mul_pd(a.lo, b.lo), _mm_mul_pd(a.hi, b.hi)}; }
  static V Div(V a, V b) { return {_mm_div_pd(a.lo, b.lo), _mm_div_pd(a.hi, b.hi)}; }
  static V And(V a, V b) { return {_mm_and_pd(a.lo, b.lo), _mm_and_pd(a.hi, b.hi)}; }
  static V Or(V a, V b) { return {_mm_or_pd(a.lo, b.lo), _mm_or_pd(a.hi, b.hi)}; }
  static V Xor(V a, V b) { return {_mm_xor_pd(a.lo, b.lo), _mm_xor_pd(a.hi, b.hi)}; }
  static V Greater(V a, V b) { return {_mm_cmpgt_pd(a.lo, b.lo), _mm_cmpgt_pd(a.hi, b.hi)}; }
  static V Less(V a, V b) { return {_mm_cmplt_pd(a.lo, b.lo), _mm_cmplt_pd(a.hi, b.hi)}; }
  static V Ordered(V a) { return {_mm_cmpord_pd(a.lo, a.lo), _mm_cmpord_pd(a.hi, a.hi)}; }
  static __m128d Select(__m128d a, __m128d b, __m128d mask) {
    return _mm_or_pd(_mm_and_pd(mask, b), _mm_andnot_pd(mask, a));
  }
  static V Blend(V a, V b, V mask) { return {Select(a.lo, b.lo, mask.lo), Select(a.hi, b.hi, mask.hi)}; }
  static V Widen(__m128 s) { return {_mm_cvtps_pd(s), _mm_cvtps_pd(_mm_movehl_ps(s, s))}; }
  static __m128 Narrow(V a) { return _mm_movelh_ps(_mm_cvtpd_ps(a.lo), _mm_cvtpd_ps(a.hi)); }
  static __m128i Truncate(V a) { return _mm_unpacklo_epi64(_mm_cvttpd_epi32(a.lo), _mm_cvttpd_epi32(a.hi)); }
  static V FromInts(__m128i i) { return {_mm_cvtepi32_pd(i), _mm_cvtepi32_pd(_mm_unpackhi_epi64(i, i))}; }
  static __m128i NarrowMask(V mask) {
    return _mm_castps_si128(
        _mm_shuffle_ps(_mm_castpd_ps(mask.lo), _mm_castpd_ps(mask.hi), _MM_SHUFFLE(2, 0, 2, 0)));
  }
};

}  // namespace
