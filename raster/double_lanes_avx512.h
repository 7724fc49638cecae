// Eight doubles in one 512-bit AVX-512 register, with the lane operations
// listed in double_lanes_sse2.h: comparisons give mask registers, singles
// and integers come in 256-bit registers. Include only from files built
// with AVX-512 F, BW and VL enabled (internal linkage, for the same reason).
// Only AVX-512 F and VL instructions are used (the bitwise operations on
// doubles, which AVX-512 gives only with DQ, go through the integer ones).
#pragma once
#include <immintrin.h>

namespace {

struct Avx512DoubleLanes {
  static constexpr int kLanes = 8;
  using V = __m512d;
  using S = __m256;
  using M = __mmask8;
  static V Set(double d) { return _mm512_set1_pd(d); }
  static V Add(V a, V b) { return _mm512_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm512_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
  static V Div(V a, V b) { return _mm512_div_pd(a, b); }
  static V Xor(V a, V b) {
    return _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(a), _mm512_castpd_si512(b)));
  }
  static M Greater(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
  static M Less(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
  static M Ordered(V a) { return _mm512_cmp_pd_mask(a, a, _CMP_ORD_Q); }
  static M Both(M a, M b) { return static_cast<M>(a & b); }
  static V Keep(V a, M mask) { return _mm512_maskz_mov_pd(mask, a); }
  static V Blend(V a, V b, M mask) { return _mm512_mask_blend_pd(mask, a, b); }
  static V Widen(S s) { return _mm512_cvtps_pd(s); }
  static S Narrow(V a) { return _mm512_cvtpd_ps(a); }
  static __m256i Truncate(V a) { return _mm512_cvttpd_epi32(a); }
  static __m256i NarrowMask(M mask) { return _mm256_maskz_mov_epi32(mask, _mm256_set1_epi32(-1)); }
};

}  // namespace
