// TraceRaysSse2: the vector ray loop with each value in two 128-bit halves,
// on the instructions every x86-64 processor has.
#include "effect/scene_rays.h"
#include "raster/packed_target.h"

#if defined(LIGHTSOURCE_PACKED_SSE2)

#include <emmintrin.h>

#include "effect/scene_rays_vector.h"

namespace {

struct Sse2Lanes {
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

int TraceRaysSse2(const SceneRays& frame) { return TraceRaysVector<Sse2Lanes>(frame); }
int ClipPassesSse2(ClippedLine* lines) { return ClipPassesVector<Sse2Lanes>(lines); }

#endif  // LIGHTSOURCE_PACKED_SSE2
