// Four doubles in two 128-bit SSE2 halves, with the lane operations the
// vector code (clip_line_vector.h, effect/scene_rays_vector.h) is written
// against. Every double type supplies the same set, on kLanes lanes (4 here
// and in double_lanes_avx2.h, 8 in double_lanes_avx512.h):
//   V                              kLanes doubles
//   S                              kLanes singles (__m128 for four lanes)
//   M                              kLanes comparison results (a V of all-ones
//                                  or zero lanes for four lanes)
//   Set(d), Add, Sub, Mul, Div, And, Or, Xor
//   Greater(a, b), Less(a, b) -> M true where so (ordered: NaN false)
//   Ordered(a) -> M                true where a is not NaN
//   Both(M, M) -> M                true where both are
//   Keep(V, M) -> V                the lanes where true, 0 elsewhere
//   Blend(a, b, M)                 b where true, else a
//   Widen(S)  / Narrow(V) -> S     single to double / double to single (round to nearest)
//   Truncate(V)                    toward zero, to kLanes 32-bit integers (__m128i for four)
//   FromInts(__m128i)              four 32-bit integers to double (four lanes only)
//   NarrowMask(M)                  all-ones or zero 32-bit integers, like Truncate's
// Only the four-lane types serve the clipper, which uses And, Or and V
// masks directly (M being V there).
// Internal linkage: the files including it are built for different
// instruction sets.
#pragma once
#include <emmintrin.h>

namespace {

struct Sse2DoubleLanes {
  static constexpr int kLanes = 4;
  struct V {
    __m128d lo, hi;  // lanes 0 and 1, lanes 2 and 3
  };
  using S = __m128;
  using M = V;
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
  static M Both(M a, M b) { return And(a, b); }
  static V Keep(V a, M mask) { return And(a, mask); }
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
