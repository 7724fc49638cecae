#include "raster/cpu_features.h"

#if defined(LIGHTSOURCE_AVX2_BUILT) && defined(_MSC_VER) && !defined(__clang__)
#include <immintrin.h>
#include <intrin.h>
#endif

int CpuSupportsAvx2() {
#if !defined(LIGHTSOURCE_AVX2_BUILT)
  return 0;
#elif defined(_MSC_VER) && !defined(__clang__)
  int info[4];
  __cpuid(info, 0);
  if (info[0] < 7) return 0;
  __cpuid(info, 1);
  const bool osSavesState = (info[2] & (1 << 27)) != 0;  // OSXSAVE
  const bool avx = (info[2] & (1 << 28)) != 0;
  if (!osSavesState || !avx) return 0;
  // The operating system must save the SSE and AVX register state (XCR0 bits 1 and 2).
  if ((_xgetbv(0) & 0x6) != 0x6) return 0;
  __cpuidex(info, 7, 0);
  return (info[1] & (1 << 5)) != 0 ? 1 : 0;  // AVX2
#else
  // The compiler's check covers the operating system's support as well.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? 1 : 0;
#endif
}
