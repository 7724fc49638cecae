// Four doubles in one 256-bit AVX2 register, with the lane operations listed
// in double_lanes_sse2.h. Include only from files built with AVX2 enabled
// (internal linkage, for the same reason).
#pragma once
#include <immintrin.h>

namespace {

// Nearly every lane operation maps to one 256-bit intrinsic. A comparison returns a V with lanes
// of all ones or zero, so And, Keep and Blend take its result directly, while singles and 32-bit
// integers travel in 128-bit registers.
struct Avx2DoubleLanes {
  static constexpr int kLanes = 4;
  using V = __m256d;
  using S = __m128;
  using M = V;
  static V Set(double d) { return _mm256_set1_pd(d); }
  static V Add(V a, V b) { return _mm256_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V Div(V a, V b) { return _mm256_div_pd(a, b); }
  static V And(V a, V b) { return _mm256_and_pd(a, b); }
  static V Or(V a, V b) { return _mm256_or_pd(a, b); }
  static V Xor(V a, V b) { return _mm256_xor_pd(a, b); }
  static V Greater(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
  static V Less(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
  static V Ordered(V a) { return _mm256_cmp_pd(a, a, _CMP_ORD_Q); }
  static M Both(M a, M b) { return And(a, b); }
  static V Keep(V a, M mask) { return And(a, mask); }
  // The intrinsic looks only at the top bit of each mask lane, which comparison results always
  // satisfy.
  static V Blend(V a, V b, V mask) { return _mm256_blendv_pd(a, b, mask); }
  static V Widen(__m128 s) { return _mm256_cvtps_pd(s); }
  static __m128 Narrow(V a) { return _mm256_cvtpd_ps(a); }
  // NaN or a value outside the int32 range becomes 0x80000000.
  static __m128i Truncate(V a) { return _mm256_cvttpd_epi32(a); }
  static V FromInts(__m128i i) { return _mm256_cvtepi32_pd(i); }
  static __m128i NarrowMask(V mask) {
    const __m128 lo = _mm_castpd_ps(_mm256_castpd256_pd128(mask));
    const __m128 hi = _mm_castpd_ps(_mm256_extractf128_pd(mask, 1));
    // Both 32-bit halves of a mask lane are equal, so taking words 0 and 2 of lo, then of hi,
    // keeps lanes 0 to 3 in order.
    return _mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)));
  }
};

}  // namespace
